/*
 * Serializes calls and answers into the payload bytes that frames carry. Each value is a one-byte
 * tag followed by its body, with arrays recursing under the same depth limit on both sides. A
 * request is kind, 16-byte token, 16-byte session, connection and method text, a u16 argument
 * count, then per argument its type, by-reference flag and value. A response is kind and status,
 * then either the result plus by-reference updates or a message. Decoding shares one value budget
 * per message, checks counts against the bytes left and rejects trailing bytes, so a malformed or
 * lying payload ends in WireError rather than large allocation or deep recursion.
 */
#include "platform/net/rpc_codec.h"

#include "platform/core/text.h"

#include <algorithm>

namespace dfe::net {
namespace {

// The tag numbers travel in every message, so changing one breaks decoding with peers built with
// the old numbers.
enum class Tag : uint8_t {
    Unassigned = 0,
    Null = 1,
    Boolean = 2,
    Integer = 3,
    Double = 4,
    String = 5,
    DateTime = 6,
    Array = 7,
    Packet = 8
};

// The first byte of each payload, so a response fed to DecodeRequest, or the reverse, fails at
// once.
constexpr uint8_t kRequestKind = 1;
constexpr uint8_t kResponseKind = 2;

// depth counts array nesting from 0 at the top; the limit matches the decoder's, so a value too
// deep to decode is refused before it is sent.
void EncodeVariantAt(ByteWriter& out, const Variant& v, int depth) {
    if (depth > kMaxVariantDepth) throw WireError("vetor aninhado demais");
    switch (v.Type()) {
    case VariantType::Unassigned:
        out.U8(static_cast<uint8_t>(Tag::Unassigned));
        return;
    case VariantType::Null:
        out.U8(static_cast<uint8_t>(Tag::Null));
        return;
    case VariantType::Boolean:
        out.U8(static_cast<uint8_t>(Tag::Boolean));
        out.U8(v.AsBoolean() ? 1 : 0);
        return;
    case VariantType::Integer:
        out.U8(static_cast<uint8_t>(Tag::Integer));
        out.I64(v.AsInteger());
        return;
    case VariantType::Double:
        out.U8(static_cast<uint8_t>(Tag::Double));
        out.F64(v.AsFloat());
        return;
    case VariantType::String:
        out.U8(static_cast<uint8_t>(Tag::String));
        out.Bytes(v.AsString());
        return;
    case VariantType::DateTime:
        out.U8(static_cast<uint8_t>(Tag::DateTime));
        // Dates travel as the day count from Days(), in the same 8-byte form as doubles.
        out.F64(v.AsDateTime().Days());
        return;
    case VariantType::Packet:
        out.U8(static_cast<uint8_t>(Tag::Packet));
        out.Bytes(v.AsPacket().Bytes());
        return;
    case VariantType::Array: {
        const VariantArray& a = v.AsArray();
        out.U8(static_cast<uint8_t>(Tag::Array));
        // Arrays keep their lower bound, so an array based at 1 comes back based at 1.
        out.I32(a.LowBound());
        out.U32(static_cast<uint32_t>(a.Size()));
        for (const Variant& item : a.Items())
            EncodeVariantAt(out, item, depth + 1);
        return;
    }
    }
}

// Decoded strings, connection names and method names all pass through here, so invalid UTF-8 is
// refused as a WireError instead of reaching a Variant.
std::string ReadText(ByteReader& in) {
    std::string_view s = in.Bytes();
    if (!text::IsValidUtf8(s)) throw WireError("texto que não é UTF-8 válido");
    return std::string(s);
}

// One budget per message counts every value decoded, nested ones included, so many small arrays
// together still cannot exceed kMaxDecodedValues.
struct DecodeBudget {
    size_t valuesLeft = kMaxDecodedValues;
};

Variant DecodeVariantAt(ByteReader& in, int depth, DecodeBudget& budget) {
    if (depth > kMaxVariantDepth) throw WireError("vetor aninhado demais");
    if (budget.valuesLeft == 0) throw WireError("valores demais numa mensagem");
    // An array costs one unit plus one per element: [1, 2, 3] uses 4 of the budget.
    --budget.valuesLeft;
    const uint8_t tag = in.U8();
    switch (static_cast<Tag>(tag)) {
    case Tag::Unassigned:
        return Variant();
    case Tag::Null:
        return Variant::Null();
    case Tag::Boolean: {
        const uint8_t b = in.U8();
        // Only 0 and 1 are accepted, so each boolean has exactly one encoding.
        if (b > 1) throw WireError("valor lógico inválido");
        return Variant(b == 1);
    }
    case Tag::Integer:
        return Variant(in.I64());
    case Tag::Double:
        return Variant(in.F64());
    case Tag::String:
        return Variant(ReadText(in));
    case Tag::DateTime:
        return Variant(DateTime(in.F64()));
    case Tag::Packet:
        // Packets are taken as opaque bytes, with no UTF-8 check.
        return Variant(DataPacket(std::string(in.Bytes())));
    case Tag::Array: {
        const int32_t low = in.I32();
        const uint32_t count = in.U32();
        // Each element takes at least one byte, so a count beyond the input is a lie, not a reason to
        // allocate.
        if (count > in.Remaining()) throw WireError("vetor com mais elementos do que a mensagem contém");
        std::vector<Variant> items;
        // Even a count that passes the check above reserves at most 1024 slots up front.
        items.reserve(std::min<size_t>(count, 1024)); // grows with what really decodes, not with the claim
        for (uint32_t i = 0; i < count; ++i)
            items.push_back(DecodeVariantAt(in, depth + 1, budget));
        return Variant::Array(std::move(items), low);
    }
    }
    // Reached for any byte that is not a known tag, since the switch returns for every known one.
    throw WireError("tipo de valor desconhecido: " + std::to_string(tag));
}

// Variant-declared arguments accept any value; every other declared type must match exactly, so an
// Integer does not pass for a Double.
bool ValueFitsArgType(ArgType type, const Variant& v) {
    switch (type) {
    case ArgType::Variant:
        return true;
    case ArgType::String:
        return v.Type() == VariantType::String;
    case ArgType::Date:
        return v.Type() == VariantType::DateTime;
    case ArgType::Double:
        return v.Type() == VariantType::Double;
    case ArgType::Boolean:
        return v.Type() == VariantType::Boolean;
    case ArgType::Integer:
        return v.Type() == VariantType::Integer;
    }
    return false;
}

ArgType ReadArgType(ByteReader& in) {
    const uint8_t raw = in.U8();
    // The range 1 to 6 matches the ArgType enumerators, so the cast that follows always names one
    // of them.
    if (raw < 1 || raw > 6) throw WireError("tipo de argumento desconhecido: " + std::to_string(raw));
    return static_cast<ArgType>(raw);
}

void ExpectEnd(const ByteReader& in) {
    if (!in.AtEnd()) throw WireError("bytes a mais depois da mensagem");
}

} // namespace

const char* ArgTypeName(ArgType type) {
    switch (type) {
    case ArgType::String:
        return "string";
    case ArgType::Date:
        return "date";
    case ArgType::Double:
        return "double";
    case ArgType::Variant:
        return "variant";
    case ArgType::Boolean:
        return "boolean";
    case ArgType::Integer:
        return "integer";
    }
    return "?";
}

void EncodeVariant(ByteWriter& out, const Variant& value) {
    EncodeVariantAt(out, value, 0);
}

Variant DecodeVariant(ByteReader& in) {
    DecodeBudget budget;
    return DecodeVariantAt(in, 0, budget);
}

std::string EncodeRequest(const RpcRequest& request) {
    // The count travels as a u16, so more than 65535 arguments cannot be encoded.
    if (request.args.size() > UINT16_MAX) throw WireError("argumentos demais");
    ByteWriter out;
    out.U8(kRequestKind);
    out.Raw(std::string_view(reinterpret_cast<const char*>(request.token.data()), request.token.size()));
    out.Raw(std::string_view(reinterpret_cast<const char*>(request.session.data()), request.session.size()));
    out.Bytes(request.connection);
    out.Bytes(request.method);
    out.U16(static_cast<uint16_t>(request.args.size()));
    for (const RpcArg& arg : request.args) {
        // Checked on both sides: here so a mistyped argument is never sent, and in DecodeRequest
        // so a peer's mistyped one is refused.
        if (!ValueFitsArgType(arg.type, arg.value)) {
            throw WireError(std::string("argumento do tipo ") + ArgTypeName(arg.type) + " com valor " +
                            VariantTypeName(arg.value.Type()));
        }
        out.U8(static_cast<uint8_t>(arg.type));
        out.U8(arg.byRef ? 1 : 0);
        EncodeVariant(out, arg.value);
    }
    return out.Take();
}

RpcRequest DecodeRequest(std::string_view payload) {
    ByteReader in(payload);
    if (in.U8() != kRequestKind) throw WireError("a mensagem não é uma chamada");
    RpcRequest request;
    DecodeBudget budget; // shared by every argument of the message
    // Raw is asked for exactly the array's size, and the bytes are copied one by one into the
    // fixed 16-byte token and session.
    std::string_view token = in.Raw(request.token.size());
    for (size_t i = 0; i < token.size(); ++i)
        request.token[i] = static_cast<uint8_t>(token[i]);
    std::string_view session = in.Raw(request.session.size());
    for (size_t i = 0; i < session.size(); ++i)
        request.session[i] = static_cast<uint8_t>(session[i]);
    request.connection = ReadText(in);
    request.method = ReadText(in);
    const uint16_t count = in.U16();
    // Each argument takes at least three bytes (type, flag, tag), so this only rejects counts far
    // beyond the input; the per-value checks catch the rest.
    if (count > in.Remaining()) throw WireError("mais argumentos do que a mensagem contém");
    request.args.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        RpcArg arg;
        arg.type = ReadArgType(in);
        const uint8_t byRef = in.U8();
        if (byRef > 1) throw WireError("indicador de referência inválido");
        arg.byRef = byRef == 1;
        // Each top-level argument restarts depth at 0 but draws on the message's shared budget.
        arg.value = DecodeVariantAt(in, 0, budget);
        if (!ValueFitsArgType(arg.type, arg.value)) {
            throw WireError(std::string("argumento ") + std::to_string(i + 1) + " declarado " +
                            ArgTypeName(arg.type) + " traz " + VariantTypeName(arg.value.Type()));
        }
        request.args.push_back(std::move(arg));
    }
    // Leftover bytes mean the two ends disagree on the layout, so they are an error and are not
    // ignored.
    ExpectEnd(in);
    return request;
}

std::string EncodeResponse(const RpcResponse& response) {
    ByteWriter out;
    out.U8(kResponseKind);
    out.U8(static_cast<uint8_t>(response.status));
    // Only Ok answers carry a result and by-reference values; every other status carries just the
    // message text.
    if (response.status == RpcStatus::Ok) {
        EncodeVariant(out, response.result);
        if (response.refs.size() > UINT16_MAX) throw WireError("argumentos demais");
        out.U16(static_cast<uint16_t>(response.refs.size()));
        for (const RefUpdate& ref : response.refs) {
            out.U16(ref.index);
            EncodeVariant(out, ref.value);
        }
    } else {
        out.Bytes(response.message);
    }
    return out.Take();
}

RpcResponse DecodeResponse(std::string_view payload) {
    ByteReader in(payload);
    if (in.U8() != kResponseKind) throw WireError("a mensagem não é uma resposta");
    RpcResponse response;
    DecodeBudget budget; // shared by the result and the by-reference values
    const uint8_t status = in.U8();
    // Busy is the highest status, so any byte above it is refused before the cast.
    if (status > static_cast<uint8_t>(RpcStatus::Busy)) throw WireError("situação de resposta inválida");
    response.status = static_cast<RpcStatus>(status);
    if (response.status == RpcStatus::Ok) {
        response.result = DecodeVariantAt(in, 0, budget);
        const uint16_t count = in.U16();
        if (count > in.Remaining()) throw WireError("mais argumentos do que a mensagem contém");
        for (uint16_t i = 0; i < count; ++i) {
            RefUpdate ref;
            // Indexes are taken as sent; nothing here checks them against an argument list.
            ref.index = in.U16();
            ref.value = DecodeVariantAt(in, 0, budget);
            response.refs.push_back(std::move(ref));
        }
    } else {
        response.message = ReadText(in);
    }
    ExpectEnd(in);
    return response;
}

} // namespace dfe::net
