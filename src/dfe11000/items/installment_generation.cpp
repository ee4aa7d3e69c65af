// The installments generated from the server's schedule.
#include "dfe11000/header/header_controls.h"
#include "dfe11000/header/header_lookups.h"
#include "dfe11000/header/header_rules.h"
#include "dfe11000/items/item_lookups.h"
#include "dfe11000/items/payables.h"
#include "dfe11000/items/taxes.h"
#include "dfe11000/module/module_frame.h"
#include "dfe11000/module/module_helpers.h"
#include "dfe11000/module/module_state.h"
#include "dfe11000/posting/posting_loader.h"
#include "dfe11000/server/server_gateway.h"
#include "platform/core/abort.h"
#include "platform/data/handler_guard.h"
#include "platform/net/check_result.h"
#include "platform/net/net_errors.h"
#include "platform/net/tax_calls.h"
#include "support/consiste.h"
#include "support/show_msg.h"

#include <cmath>
#include <vector>

namespace dfe::dfe11000 {
namespace {

// Amounts are compared and summed as whole cents, rounded half away from zero: 10.256 becomes
// 1026, so Cents(0.1) + Cents(0.2) equals Cents(0.3) exactly.
long long Cents(double value) {
    return std::llround(value * 100);
}

// A walk over a dataset that leaves it on its first row, its controls woken again, however it ends.
class WalkQuietly {
public:
    // The pause starts when the walk is built, so every cursor move of the loop that follows
    // happens with controls paused.
    explicit WalkQuietly(DataSet& ds) : ds_(ds), pause_(ds) {}
    ~WalkQuietly() {
        // Runs before pause_ is destroyed, since members outlive the destructor body, so the
        // return to the first row also happens while paused; a dataset closed during the walk is
        // left where it is.
        if (ds_.Active()) ds_.First();
    }
    WalkQuietly(const WalkQuietly&) = delete;
    WalkQuietly& operator=(const WalkQuietly&) = delete;

private:
    DataSet& ds_;
    ControlsPause pause_;
};

} // namespace

// The server's answer as one entry per installment, kept in the server's order, which is the order
// GravaVencimento writes them.
struct PayableRules::Schedule {
    struct Installment {
        double days = 0;
        DateTime due;
        double value = 0;
    };
    std::vector<Installment> installments;
};

// Days, due dates and values, each a row of N. Anything else is the server's fault and is told as such: the
// installments the clerk has are not touched for an answer nobody can read.
PayableRules::Schedule PayableRules::ReadSchedule(const Variant& answer) const {
    // Every shape failure goes through here as net::AnswerError naming what was wrong; the lambda
    // always throws, so no check below runs on a bad shape.
    const auto refuse = [](const std::string& what) {
        throw net::AnswerError("CriaVencimentos: o servidor respondeu fora do formato esperado (" + what +
                               ").");
    };
    if (!answer.IsArray()) refuse("esperava as parcelas e recebeu " + answer.AsString());
    const VariantArray& rows = answer.AsArray();
    if (rows.Size() != 3) refuse("esperava três linhas: dias, vencimentos e valores");
    const VariantArray* columns[3];
    for (int i = 0; i < 3; ++i) {
        // Rows are addressed from the array's own lower bound, so an answer indexed from 1 reads
        // the same as one indexed from 0.
        const Variant& row = rows[rows.LowBound() + i];
        if (!row.IsArray()) refuse("a linha " + std::to_string(i + 1) + " não é uma lista");
        columns[i] = &row.AsArray();
    }
    const size_t count = columns[0]->Size();
    // The three rows must have one length: days [30, 60] with values [500] is refused, not read as
    // half a schedule. Empty rows pass and give an empty schedule.
    if (columns[1]->Size() != count || columns[2]->Size() != count) refuse("linhas de tamanhos diferentes");
    Schedule schedule;
    // A cell that cannot convert, such as text in the dates row, becomes the same AnswerError, and
    // the partly built schedule is discarded.
    try {
        for (size_t n = 0; n < count; ++n) {
            Schedule::Installment installment;
            const int at = static_cast<int>(n);
            installment.days = (*columns[0])[columns[0]->LowBound() + at].AsFloat();
            installment.due = (*columns[1])[columns[1]->LowBound() + at].AsDateTime();
            installment.value = (*columns[2])[columns[2]->LowBound() + at].AsFloat();
            // Example: [[30, 60], [d1, d2], [392.5, 392.5]] yields two installments, 30 days and
            // 60 days, each 392.50.
            schedule.installments.push_back(installment);
        }
    } catch (const ConversionError& error) {
        refuse(error.what());
    }
    return schedule;
}

double PayableRules::TotalVencimentos() {
    DataSet& installments = data_.cdsContaPagar;
    if (!installments.Active()) return 0;
    WalkQuietly walk(installments);
    // Kept to the thousandth, as values are typed, so that adding many does not drift.
    long long thousandths = 0;
    for (installments.First(); !installments.Eof(); installments.Next())
        thousandths += std::llround(FieldNumber(installments, "VRORIGPAG") * 1000);
    return static_cast<double>(thousandths) / 1000;
}

// Gross value, in cents, of the items whose CFOP the qrySubtVrBruto lookup returns for the
// header's IDENTRSAIDOP and CDTIPOOPER; an item with no match adds nothing. GravaVencimento
// subtracts this from what is owed.
double PayableRules::TotalBrutoVenc() {
    DataSet& items = data_.cdsItemProduto;
    // An inactive items dataset is created empty, so the walk meets Eof at once and the total is
    // 0.
    if (!items.Active()) items.CreateDataSet();
    db::TADOIBQuery& excluded = lookups_.qrySubtVrBruto;
    long long cents = 0;
    WalkQuietly walk(items);
    for (items.First(); !items.Eof(); items.Next()) {
        excluded.Close();
        excluded.ParamByName("P_IDENTRSAIDOP") = Variant(FieldText(data_.cdsNotaFiscal, "IDENTRSAIDOP"));
        excluded.ParamByName("P_CDTIPOOPER") = Variant(FieldText(data_.cdsNotaFiscal, "CDTIPOOPER"));
        excluded.ParamByName("P_CDFISOPEITEM") = Variant(FieldText(items, "CDFISOPEITEM"));
        excluded.Open();
        if (!excluded.IsEmpty()) cents += Cents(FieldNumber(items, "VRBRUTITEM"));
    }
    return static_cast<double>(cents) / 100;
}

// True when every relation row carries the same NRAUTOFORN, false when there are none. Example:
// "10", "10", "11" stops at row 3 with false.
bool PayableRules::SingleAuthorization() {
    DataSet& relation = data_.cdsNFRelacAF;
    if (!relation.Active() || relation.IsEmpty()) return false;
    std::string first;
    bool same = true;
    for (int row = 1; row <= relation.RecordCount() && same; ++row) {
        relation.ReadRecordAt(row, [&] {
            const std::string number = FieldText(relation, "NRAUTOFORN");
            if (row == 1) first = number;
            same = number == first;
        });
    }
    return same;
}

// Replaces the installments with the server's schedule for the amount still owed, or leaves them
// alone when any rule below says so. The server is called only after every local condition passes,
// and rows change only after its answer has been read in full.
void PayableRules::GravaVencimento() {
    DataSet& header = data_.cdsNotaFiscal;
    ModuleState& state = Cli_dfe11000();
    if (FieldNumber(header, "VRNOTAFISC") == 0) return;

    header_.ReopenTipoOperac();
    const std::string generates = FieldText(headerLookups_.qryTipoOperac, "IDGERAVENC");
    const std::string uses = FieldText(headerLookups_.qryTipoOperac, "IDUTILVENC");
    SetWhileEditing(header, "IDGERAVENC", generates);
    SetWhileEditing(header, "IDUTILVENC", uses);
    // Stops when the type does not use installments, or does not generate them while
    // state.boVencAF is off.
    if (uses == "N" || (generates == "N" && !state.boVencAF)) return;
    if (!OneOf(FieldText(header, "IDORIGDESTNF"), {"F", ""})) return;
    if (FieldText(header, "IDDOCFINANC") == "L") return;
    const std::string integration = FieldText(header, "CDINTEGRACAO");
    // rfind at position 0 tests only the prefix: "E-123" goes on, "X-1" stops, an empty code goes
    // on.
    if (!integration.empty() && integration.rfind("E-", 0) != 0) return;

    // Floored at zero: a 1000.00 note with 15.00 withheld and 200.00 of excluded items gives
    // 100000 - 1500 - 20000 = 78500 cents; an owed of 0 stops here.
    const long long owed = std::max(0LL, Cents(FieldNumber(header, "VRNOTAFISC")) -
                                             Cents(taxes_.TotalImpoRetido()) - Cents(TotalBrutoVenc()));
    if (owed <= 0) return;

    // The parts are joined with "||", so this key is never empty; only the supplier key of kind
    // "E" can be.
    const auto key = [](const DataSet& ds) {
        return FieldText(ds, "CDFILDEST") + "||" + FieldText(ds, "CDFILLANC") + "||" +
               FieldText(ds, "NRAUTOFORN");
    };
    net::CriaVencimentosArgs args;
    Variant answer;
    CallOptions options;
    // Results are not checked inside the call; the answer is checked after the sequence with
    // CheckResultServ.
    options.checkResult = false;
    server_.Sequence({&server_.netLancNFEntrada}, options, [&] {
        data_.cdsContAF.SetData(server_.CallIn(
            server_.netLancNFEntrada, net::kGetContAF,
            net::CallArgs().Str(FieldText(header, "CDFILIAL")).Str(FieldText(header, "NRLANCTONF"))));
        args = net::CriaVencimentosArgs{};
        // Kind "A" with the relations' key when AF import or AF terms are on and every relation
        // has one authorization; else kind "A" with the only cdsContAF row's key; else kind "E"
        // with the supplier code.
        if ((state.boImportaAF || state.boVencAF) && SingleAuthorization()) {
            args.kind = "A";
            data_.cdsNFRelacAF.First();
            args.key = key(data_.cdsNFRelacAF);
        } else if (data_.cdsContAF.RecordCount() == 1) {
            args.kind = "A";
            data_.cdsContAF.First();
            args.key = key(data_.cdsContAF);
        } else {
            args.kind = "E";
            args.key = FieldText(header, "CDFORNECED");
        }
        // No supplier yet: no terms to split by.
        if (args.key.empty()) return;
        args.amount = static_cast<double>(owed) / 100;
        args.issueDate = header.FieldByName("DTEMISSAO").AsDateTime();
        args.entryDate = header.FieldByName("DTENTRSAID").AsDateTime();
        args.receivingBranch = FieldText(header, "CDFILIRECE");
        answer = server_.CallIn(server_.netLancNFEntrada, net::CriaVencimentosArgs::kMethod,
                                net::ToCallArgs(args), false);
    });
    if (answer.IsUnassigned()) return;
    net::CheckResultServ(answer);
    // This answer is shown as FormaPgto_AF_N_Def and the action is aborted before any installment
    // changes.
    if (!answer.IsArray() && answer.AsString() == net::kNoPaymentForm) {
        support::MensErro(frame_.msgPadrao2, "FormaPgto_AF_N_Def", true);
        ThrowAbort();
    }
    // Read before any row is touched, so a malformed answer throws with the current installments
    // intact.
    const Schedule schedule = ReadSchedule(answer);

    DataSet& installments = data_.cdsContaPagar;
    if (!installments.Active()) loader_.GetContaPagarOfHeader();
    // A supplier without IDTPFORPGTFO only gets installments into an empty list; present ones are
    // kept.
    if (FieldText(headerLookups_.qryFornecedor, "IDTPFORPGTFO").empty() && !installments.IsEmpty()) return;
    const bool alwaysAgain = FieldText(data_.cdsParamDFE, "IDTRATAVENC") == "M" &&
                             FieldText(data_.cdsParamDFE, "IDLANCENTRVENC") == "S";
    const double current = support::RoundDec(TotalVencimentos(), 2);
    // Compared at two decimals: rows adding up to 785.00 against an owed 785.00 stay, unless
    // IDTRATAVENC "M" with IDLANCENTRVENC "S" makes alwaysAgain force regeneration.
    if (current == support::RoundDec(args.amount, 2) && !alwaysAgain) return;
    // An empty schedule leaves the installments as they are.
    if (schedule.installments.empty()) return;

    WalkQuietly walk(installments);
    // The clerk's deletion question is not asked for a replacement the rules decided.
    const DetachedHandler quiet(installments.BeforeDelete);
    installments.First();
    // Loops on IsEmpty, so it does not depend on where Delete leaves the cursor.
    while (!installments.IsEmpty())
        installments.Delete();
    // NRSEQVENPAG counts 1, 2, 3 in schedule order, passed through support::Ajusta with 2. Every
    // row gets parcel "00" and status "A", with the original and current due date and value set
    // equal.
    int sequence = 0;
    for (const Schedule::Installment& due : schedule.installments) {
        installments.Append();
        installments.FieldByName("CDEMPRESA").SetAsString(headerUi_.dbeCdEmpresa->Text());
        installments.FieldByName("CDFILIAL").SetAsString(FieldText(header, "CDFILIAL"));
        installments.FieldByName("NRLANCTONF").SetAsString(FieldText(header, "NRLANCTONF"));
        installments.FieldByName("NRSEQVENPAG").SetAsString(support::Ajusta(std::to_string(++sequence), 2));
        installments.FieldByName("NRPARCELAPAG").SetAsString("00");
        installments.FieldByName("IDSTATPAG").SetAsString("A");
        installments.FieldByName("QTDIASVENPAG").SetAsFloat(due.days);
        installments.FieldByName("DTORIGVENPAG").SetAsDateTime(due.due);
        installments.FieldByName("DTATUAVENPAG").SetAsDateTime(due.due);
        installments.FieldByName("VRORIGPAG").SetAsFloat(due.value);
        installments.FieldByName("VRATUAPAG").SetAsFloat(due.value);
        installments.Post();
    }
}

} // namespace dfe::dfe11000
