/*
 * Converts a tagged value between its kinds. AsString, AsFloat, AsInteger, AsBoolean and
 * AsDateTime read Unassigned and Null as zero, false, empty text or the empty date. They parse
 * text through decimal::Parse and DateTime::Parse and throw ConversionError through Fail where no
 * reading exists. The string, array and packet accessors accept only their own kind. Arrays keep
 * their own low bound and check each index against it, while equality and DescribeVariant build on
 * the same readers.
 */
#include "platform/core/variant.h"

#include "platform/core/decimal.h"

#include <cmath>
#include <limits>

namespace dfe {
namespace {

const std::string& EmptyString() {
    // A function-local static gives Bytes a lasting reference to return when the packet holds no
    // bytes.
    static const std::string empty;
    return empty;
}

// Marked noreturn, so the switch cases that call it need no return of their own.
[[noreturn]] void Fail(const std::string& what) {
    throw ConversionError(what);
}

} // namespace

const char* VariantTypeName(VariantType type) {
    switch (type) {
    case VariantType::Unassigned:
        return "Unassigned";
    case VariantType::Null:
        return "Null";
    case VariantType::Boolean:
        return "Boolean";
    case VariantType::Integer:
        return "Integer";
    case VariantType::Double:
        return "Double";
    case VariantType::String:
        return "String";
    case VariantType::DateTime:
        return "DateTime";
    case VariantType::Array:
        return "Array";
    case VariantType::Packet:
        return "Packet";
    }
    return "?";
}

const std::string& DataPacket::Bytes() const {
    return bytes_ ? *bytes_ : EmptyString();
}

VariantArray::VariantArray(std::vector<Variant> items, int lowBound)
    : low_(lowBound), items_(std::move(items)) {}
VariantArray::VariantArray(const VariantArray&) = default;
VariantArray::VariantArray(VariantArray&&) noexcept = default;
VariantArray& VariantArray::operator=(const VariantArray&) = default;
VariantArray& VariantArray::operator=(VariantArray&&) noexcept = default;
VariantArray::~VariantArray() = default;

int VariantArray::HighBound() const {
    // Indices run from the low bound: low 1 with three items gives 1 to 3, and an empty array has
    // a high bound one below the low, so every index is refused.
    return low_ + static_cast<int>(Size()) - 1;
}

size_t VariantArray::Size() const {
    return items_.size();
}

const Variant& VariantArray::operator[](int index) const {
    if (index < low_ || index > HighBound()) {
        Fail("Índice " + std::to_string(index) + " fora dos limites do vetor [" + std::to_string(low_) +
             ".." + std::to_string(HighBound()) + "]");
    }
    return items_[static_cast<size_t>(index - low_)];
}

Variant& VariantArray::operator[](int index) {
    const auto& self = *this;
    // Reuses the const bounds check; the const_cast removes only the const this overload itself
    // added.
    return const_cast<Variant&>(self[index]);
}

bool operator==(const VariantArray& a, const VariantArray& b) {
    // The low bound counts: the same items at 0 and at 1 are different arrays.
    return a.low_ == b.low_ && a.items_ == b.items_;
}

Variant Variant::Null() {
    Variant v;
    v.value_ = NullTag{};
    return v;
}

Variant Variant::Array(std::vector<Variant> items, int lowBound) {
    return Variant(VariantArray(std::move(items), lowBound));
}

std::string Variant::AsString() const {
    switch (Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return {};
    case VariantType::Boolean:
        return std::get<bool>(value_) ? "True" : "False";
    case VariantType::Integer:
        return std::to_string(std::get<int64_t>(value_));
    case VariantType::Double:
        // Doubles show with the decimal comma, so 1.5 is 1,5. An empty date reads as empty text,
        // and a date with no time of day leaves out hh:nn:ss.
        return decimal::ToDisplay(std::get<double>(value_));
    case VariantType::String:
        return std::get<std::string>(value_);
    case VariantType::DateTime: {
        const DateTime d = std::get<DateTime>(value_);
        if (d.IsEmpty()) return {};
        return d.TimePart() == 0.0 ? d.Format("dd/mm/yyyy") : d.Format("dd/mm/yyyy hh:nn:ss");
    }
    case VariantType::Array:
        Fail("Um vetor não pode ser lido como texto");
    case VariantType::Packet:
        Fail("Um pacote de dados não pode ser lido como texto");
    }
    return {};
}

double Variant::AsFloat() const {
    switch (Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return 0.0;
    case VariantType::Boolean:
        return std::get<bool>(value_) ? 1.0 : 0.0;
    case VariantType::Integer:
        return static_cast<double>(std::get<int64_t>(value_));
    case VariantType::Double:
        return std::get<double>(value_);
    case VariantType::String: {
        const std::string& s = std::get<std::string>(value_);
        // Empty or space-only text reads as 0 rather than failing; other text goes through
        // decimal::Parse, so 1.234,56 is 1234.56.
        if (s.find_first_not_of(' ') == std::string::npos) return 0.0;
        if (auto v = decimal::Parse(s)) return *v;
        Fail("\"" + s + "\" não é um valor numérico válido");
    }
    case VariantType::DateTime:
        // A date reads as its day count, with the time of day as the fraction.
        return std::get<DateTime>(value_).Days();
    case VariantType::Array:
    case VariantType::Packet:
        Fail(std::string("Um valor do tipo ") + VariantTypeName(Type()) + " não é numérico");
    }
    return 0.0;
}

int64_t Variant::AsInteger() const {
    // An integer is returned as stored, keeping values above 2^53 that a double would round.
    if (Type() == VariantType::Integer) return std::get<int64_t>(value_);
    const double v = AsFloat();
    // The 9.2e18 bound sits just below the int64 maximum, so llround cannot overflow; halves round
    // away from zero, so 2.5 gives 3.
    if (!std::isfinite(v) || std::fabs(v) > 9.2e18) Fail("Valor fora do intervalo de um inteiro");
    // Whole numbers round to nearest, as money arithmetic hands in 2.9999999 for 3.
    return static_cast<int64_t>(std::llround(v));
}

bool Variant::AsBoolean() const {
    switch (Type()) {
    case VariantType::Boolean:
        return std::get<bool>(value_);
    case VariantType::String: {
        const std::string& s = std::get<std::string>(value_);
        // Only these exact spellings are accepted: S/N and 1/0 besides True/False, with the empty
        // string read as false.
        if (s == "S" || s == "s" || s == "True" || s == "true" || s == "1") return true;
        if (s.empty() || s == "N" || s == "n" || s == "False" || s == "false" || s == "0") return false;
        Fail("\"" + s + "\" não é um valor lógico válido");
    }
    default:
        // Every other kind is true when its numeric reading is non-zero: Integer 2 and any
        // non-empty date are true, Unassigned and Null are false, and arrays and packets throw
        // from AsFloat.
        return AsFloat() != 0.0;
    }
}

DateTime Variant::AsDateTime() const {
    switch (Type()) {
    case VariantType::DateTime:
        return std::get<DateTime>(value_);
    case VariantType::String: {
        const std::string& s = std::get<std::string>(value_);
        // Blank text gives the empty date; other kinds go through AsFloat, so 45000 becomes that
        // day count and true becomes day 1.
        if (s.find_first_not_of(' ') == std::string::npos) return DateTime();
        if (auto d = DateTime::Parse(s)) return *d;
        Fail("\"" + s + "\" não é uma data válida");
    }
    default:
        return DateTime(AsFloat());
    }
}

std::string Variant::TakeString() {
    if (Type() != VariantType::String)
        Fail(std::string("Esperava um texto e recebeu ") + VariantTypeName(Type()));
    // The string is moved out, and the variant still reports String while holding a moved-from
    // value.
    return std::move(std::get<std::string>(value_));
}

const std::string& Variant::StringRef() const {
    if (Type() != VariantType::String)
        Fail(std::string("Esperava um texto e recebeu ") + VariantTypeName(Type()));
    return std::get<std::string>(value_);
}

const VariantArray& Variant::AsArray() const {
    if (Type() != VariantType::Array)
        Fail(std::string("Esperava um vetor e recebeu ") + VariantTypeName(Type()));
    return std::get<VariantArray>(value_);
}

VariantArray& Variant::AsArray() {
    if (Type() != VariantType::Array)
        Fail(std::string("Esperava um vetor e recebeu ") + VariantTypeName(Type()));
    return std::get<VariantArray>(value_);
}

const DataPacket& Variant::AsPacket() const {
    if (Type() != VariantType::Packet) {
        Fail(std::string("Esperava um pacote de dados e recebeu ") + VariantTypeName(Type()));
    }
    return std::get<DataPacket>(value_);
}

bool operator==(const Variant& a, const Variant& b) {
    // When both sides report numeric they compare by AsFloat, so values of different numeric kinds
    // can be equal; otherwise the stored kind and value must both match.
    if (a.IsNumeric() && b.IsNumeric()) return a.AsFloat() == b.AsFloat();
    return a.value_ == b.value_;
}

std::string DescribeVariant(const Variant& v) {
    switch (v.Type()) {
    case VariantType::Unassigned:
        return "Unassigned";
    case VariantType::Null:
        return "Null";
    case VariantType::String:
        // Unlike AsString, strings are quoted, so an empty string and Null can be told apart, and
        // doubles keep '.' in their shortest form.
        return "'" + v.AsString() + "'";
    case VariantType::Double:
        return decimal::ToShortest(v.AsFloat());
    case VariantType::DateTime:
        return "#" + v.AsDateTime().Format("yyyy-mm-dd hh:nn:ss") + "#";
    case VariantType::Packet:
        return "<packet " + std::to_string(v.AsPacket().Size()) + " bytes>";
    case VariantType::Array: {
        std::string out = "[";
        const VariantArray& a = v.AsArray();
        // Items are described from the first stored one whatever the low bound, recursing into
        // nested arrays; Boolean and Integer fall through to AsString.
        for (size_t i = 0; i < a.Size(); ++i) {
            if (i) out += ", ";
            out += DescribeVariant(a.Items()[i]);
        }
        return out + "]";
    }
    default:
        return v.AsString();
    }
}

} // namespace dfe
