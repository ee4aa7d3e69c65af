#include "dfe11000/header_fixture.h"

#include "dfe11000/dialogs/create_dialog.h"
#include "dfe11000/dialogs/frm_almo_local.h"
#include "dfe11000/dialogs/frm_cpf_cnpj.h"
#include "dfe11000/dialogs/frm_dados_produto.h"
#include "dfe11000/dialogs/frm_desc_estoq_prod.h"
#include "dfe11000/dialogs/frm_erros.h"
#include "dfe11000/dialogs/frm_filtro_nf_entrada.h"
#include "dfe11000/dialogs/frm_imp_obrig.h"
#include "dfe11000/dialogs/frm_insc_esta.h"
#include "dfe11000/dialogs/frm_loc_prest_serv.h"
#include "dfe11000/dialogs/frm_vis_erro_lanc_entr.h"
#include "qtui/control_view.h"
#include "qtui/form_view.h"
#include "qtui/layout_faults.h"
#include "qtui/qt_application.h"
#include "qtui/qt_renderer.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QWidget>

namespace dfe::dfe11000 {
namespace {

QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "test_dfe11000_qt";
    static char* argv[] = {name, nullptr};
    // One application per process, whichever test comes first.
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
    static QApplication* app = qtui::CreateQtApplication(argc, argv).release();
    return *app;
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults)
        text += fault + "\n";
    return text;
}

class ShownLayout : public testing::HeaderTest {
protected:
    // The faults of the form as Qt shows it now, after its pending layouts.
    std::string Faults(Form& shown) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        return Lines(qtui::ShownLayoutFaults(renderer.ViewOf(shown)));
    }
    // The window as designed, then maximised on a 1280 by 800 screen.
    void CheckBothSizes(Form& shown, const std::string& what) {
        EXPECT_EQ(Faults(shown), "") << what << ", as designed";
        Maximise(shown, true);
        EXPECT_EQ(Faults(shown), "") << what << ", maximised";
        Maximise(shown, false);
    }
    void Maximise(Form& shown, bool on) {
        QWidget* frame = renderer.ViewOf(shown).Frame();
        auto* sub = qobject_cast<QMdiSubWindow*>(frame);
        if (!on) {
            if (sub) sub->showNormal();
            return;
        }
        if (sub) {
            frame = sub->mdiArea()->window();
            frame->resize(1280, 800);
            sub->showMaximized();
        } else {
            frame->resize(1280, 800);
        }
    }

    // A posting from an NF-e: its 44-digit access key, and a company name as long as its field.
    void HeaderWideValues() {
        form->data.cdsNotaFiscal.Edit();
        form->data.cdsNotaFiscal.FieldByName("NRACESSONFE").SetAsString(kKey);
        form->data.cdsNotaFiscal.Post();
    }
    static constexpr const char* kKey = "35261211222333000181550010000123451123456781";

    // A dialog of the posting form as it opens, at its designed size.
    template <class Dialog> void CheckDialog(std::unique_ptr<Dialog> dialog, const std::string& what) {
        app.Dispatch([&] { dialog->Show(); });
        EXPECT_EQ(Faults(*dialog), "") << what;
        app.Dispatch([&] { dialog->Hide(); });
    }

    // The widest values the list meets: a company's registration, a name as long as its field, a number
    // of ten digits, an amount in the millions, full dates.
    void ListWideRows() {
        for (const char* name : {"Distribuidora de Bebidas Horizonte Ltda.", "Padaria Pão Dourado Ltda"})
            testing::AddLoadedItem(form->data.cdsRomaneioNF,
                                   {{"NRLANCTONF", Variant("0000000012")},
                                    {"IDORIGDESTNF", Variant("F")},
                                    {"IDTPIJURNF", Variant("J")},
                                    {"NRINSJURNF", Variant("45678901000172")},
                                    {"NMRAZSOCFORN", Variant(name)},
                                    {"NRNOTAFISC", Variant("0000012345")},
                                    {"CDSERIEENTR", Variant("00001")},
                                    {"DTEMISSAO", Variant(DateTime::FromDate(2026, 12, 28))},
                                    {"DTENTRSAID", Variant(DateTime::FromDate(2026, 12, 30))},
                                    {"VRNOTAFISC", Variant(8765432.10)}});
        form->data.dtsRomaneioNF->SetEnabled(true); // as after a confirmed filter
    }

    QApplication& qt = QtApp();
    qtui::QtRenderer renderer{app};
};

// No caption or list value is cut at the default font, no visible control covers another or leaves its
// parent: the list page, the record page and the filter, as designed and maximised.
TEST_F(ShownLayout, TheScreenAndTheFilterShowEveryCaptionWholeAndNothingOverlaps) {
    ListWideRows();
    HeaderWideValues();
    app.Dispatch([&] { form->Show(); });
    form->pgcPadrao.SetActivePage(&form->tshFolhaDados);
    CheckBothSizes(*form, "list page");
    form->pgcPadrao.SetActivePage(&form->tshFormulario);
    CheckBothSizes(*form, "record page");
    form->pgcPadrao.SetActivePage(form->ui.tshVencimento);
    CheckBothSizes(*form, "installments page");

    dialogs.ExpectModal("frmFiltroNFEntrada").Do([&](Form& filter) {
        CheckBothSizes(filter, "filter");
        filter.Close();
    });
    app.Dispatch([&] { form->Branch().sbtFiltroClick(); });
}

// The access key, too long for its edit as designed, takes a narrower or smaller font; maximised, the edit
// has the room and the key its designed font again; back to the designed size, it fits once more.
TEST_F(ShownLayout, AValueDrawnSmallerGrowsBackWhenTheWindowGivesItRoom) {
    HeaderWideValues();
    app.Dispatch([&] { form->Show(); });
    form->pgcPadrao.SetActivePage(&form->tshFormulario);
    auto* key = qobject_cast<QLineEdit*>(renderer.ViewOf(*form).ViewOf(*form->ui.dbeChaveAcesso)->Widget());
    ASSERT_NE(key, nullptr);
    const auto designed = [&] {
        const QFont font = key->font(), around = key->parentWidget()->font();
        return font.pointSizeF() == around.pointSizeF() && font.stretch() == around.stretch();
    };
    const auto fits = [&] {
        return QFontMetrics(key->font()).horizontalAdvance(key->text()) < key->contentsRect().width() - 4;
    };
    Faults(*form);
    ASSERT_EQ(key->text().size(), 54) << key->text().toStdString();
    EXPECT_FALSE(designed()) << "as designed";
    EXPECT_TRUE(fits()) << "as designed";
    Maximise(*form, true);
    Faults(*form);
    EXPECT_TRUE(designed()) << "maximised";
    EXPECT_TRUE(fits()) << "maximised";
    Maximise(*form, false);
    Faults(*form);
    EXPECT_FALSE(designed()) << "as designed again";
    EXPECT_TRUE(fits()) << "as designed again";
}

// The other dialogs of the posting screen, as each opens over it.
TEST_F(ShownLayout, EveryDialogShowsEveryCaptionWholeAndNothingOverlaps) {
    app.Dispatch([&] { form->Show(); });
    CheckDialog(CreateDialog<TfrmAlmoLocal>(*form), "stock place");
    CheckDialog(CreateDialog<TfrmCpfCnpj>(*form), "CPF or CNPJ");
    CheckDialog(CreateDialog<TfrmDadosProduto>(*form), "product data");
    CheckDialog(CreateDialog<TfrmDescEstoqProd>(*form), "stock of the product");
    CheckDialog(CreateDialog<TfrmErros>(*form), "closing errors");
    CheckDialog(CreateDialog<TfrmInscEsta>(*form), "state registration");
    CheckDialog(CreateDialog<TfrmLocPrestServ>(*form), "place of the service");
    CheckDialog(CreateDialog<TfrmVisErroLancEntr>(*form), "posting errors");
    auto taxes = std::make_unique<TfrmImpObrig>(app);
    taxes->RunCreate();
    CheckDialog(std::move(taxes), "required taxes");
}

} // namespace
} // namespace dfe::dfe11000
