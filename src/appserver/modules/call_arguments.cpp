/*
 * Readers of a call's arguments: each takes the call and a zero-based index and converts the
 * argument's Variant into the type the method needs. On bad input they throw MethodRefusal, with a
 * message giving the 1-based position, the description passed as `what` and the method's name.
 * Empty inputs (null, blank text, the empty date) come back as empty text or nullopt rather than
 * being refused. PostingKeyArgs and ParticipantArgs read several consecutive arguments starting at
 * `first`.
 */
#include "appserver/modules/call_arguments.h"

#include "platform/core/decimal.h"
#include "platform/core/text.h"
#include "platform/db/sql_date.h"

#include <cmath>

namespace dfe::appserver {
namespace {

// Example: index 0, what "filial", why "deve ser um texto" gives "Argumento 1 (filial) de M deve
// ser um texto." for a method M.
[[noreturn]] void Refuse(const MethodContext& call, size_t index, std::string_view what,
                         std::string_view why) {
    throw MethodRefusal("Argumento " + std::to_string(index + 1) + " (" + std::string(what) + ") de " +
                        call.Method() + " " + std::string(why) + ".");
}

bool IsScalar(const Variant& v) {
    return !v.IsArray() && !v.IsPacket();
}

} // namespace

void ExpectArgCount(const MethodContext& call, size_t least, size_t most) {
    const size_t count = call.ArgCount();
    if (count >= least && count <= most) return;
    // With least 1 and most 1 the message says "espera 1"; with 0 and 1 it says "espera 0 a 1".
    const std::string expected =
        least == most ? std::to_string(least) : std::to_string(least) + " a " + std::to_string(most);
    throw MethodRefusal("O método " + call.Method() + " espera " + expected + " argumento(s) e recebeu " +
                        std::to_string(count) + ".");
}

// Null reads as empty. Any other non-text value is refused. The width is checked on the trimmed
// text with text::Length.
std::string CodeArg(const MethodContext& call, size_t index, size_t width, std::string_view what) {
    const Variant& v = call.Arg(index);
    if (v.IsNull()) return {};
    if (v.Type() != VariantType::String) Refuse(call, index, what, "deve ser um texto");
    std::string code = text::Trim(v.StringRef());
    if (text::Length(code) > width) {
        Refuse(call, index, what, "tem mais de " + std::to_string(width) + " caracteres");
    }
    return code;
}

std::string BranchArg(const MethodContext& call, size_t index, std::string_view what) {
    std::string branch = CodeArg(call, index, 4, what);
    call.RequireBranch(branch);
    return branch;
}

// Integers and doubles are read as dates through AsDateTime. A day count that is negative or
// unsupported is refused, and the empty date gives nullopt. Text must parse as an SQL date unless
// it is blank.
std::optional<DateTime> DateArg(const MethodContext& call, size_t index, std::string_view what) {
    const Variant& v = call.Arg(index);
    switch (v.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return std::nullopt;
    case VariantType::DateTime:
    case VariantType::Integer:
    case VariantType::Double: {
        const DateTime d = v.AsDateTime();
        // A posting's dates begin with the empty date.
        if (!IsSupportedDate(d.Days()) || d.Days() < 0) Refuse(call, index, what, "não é uma data válida");
        if (d.IsEmpty()) return std::nullopt;
        return d;
    }
    case VariantType::String: {
        const std::string t = text::Trim(v.StringRef());
        if (t.empty()) return std::nullopt;
        if (auto d = db::ParseSqlDate(t)) return d;
        Refuse(call, index, what, "não é uma data válida");
    }
    default:
        Refuse(call, index, what, "não é uma data");
    }
}

bool BoolArg(const MethodContext& call, size_t index, std::string_view what) {
    const Variant& v = call.Arg(index);
    if (v.Type() != VariantType::Boolean) Refuse(call, index, what, "deve ser verdadeiro ou falso");
    return v.AsBoolean();
}

// Integers, doubles and non-blank text (through decimal::Parse) give a number. Any other type,
// text that fails to parse, or a NaN or infinite result is refused.
std::optional<double> NumberArg(const MethodContext& call, size_t index, std::string_view what) {
    const Variant& v = call.Arg(index);
    std::optional<double> number;
    switch (v.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return std::nullopt;
    case VariantType::Integer:
    case VariantType::Double:
        number = v.AsFloat();
        break;
    case VariantType::String:
        if (text::Trim(v.StringRef()).empty()) return std::nullopt;
        number = decimal::Parse(v.StringRef());
        break;
    default:
        break;
    }
    if (!number || !std::isfinite(*number)) Refuse(call, index, what, "não é um número");
    return number;
}

// Arrays and packets are refused. Null passes through unchanged.
const Variant& ScalarValueArg(const MethodContext& call, size_t index, std::string_view what) {
    const Variant& v = call.Arg(index);
    if (!IsScalar(v)) Refuse(call, index, what, "deve ser um valor simples");
    return v;
}

std::string ScalarArg(const MethodContext& call, size_t index, std::string_view what) {
    const Variant& v = ScalarValueArg(call, index, what);
    return v.IsNull() ? std::string() : text::Trim(v.AsString());
}

// Reads the branch at `first` (checked like any BranchArg) and the posting number of up to 10
// characters right after it.
PostingKey PostingKeyArgs(const MethodContext& call, size_t first) {
    return {BranchArg(call, first, "filial"), CodeArg(call, first + 1, 10, "número do lançamento")};
}

db::SqlParams KeyParams(const PostingKey& key) {
    return {{"P_CDFILIAL", key.branch}, {"P_NRLANCTONF", key.number}};
}

// Reads three consecutive code arguments, with widths of 1, 20 and 4 characters.
ParticipantFilter ParticipantArgs(const MethodContext& call, size_t first) {
    return {CodeArg(call, first, 1, "tipo de pessoa"),
            CodeArg(call, first + 1, 20, "inscrição do participante"),
            CodeArg(call, first + 2, 4, "filial emitente")};
}

} // namespace dfe::appserver
