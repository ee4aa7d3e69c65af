/*
 * Checks the wire encoding of RPC requests, responses and variants, and the frame wrapped around
 * them. Round trips must give back an equal value, including nested arrays, data packets, null and
 * empty variants, refs, sessions and non-OK statuses. Decoding must raise WireError on any
 * truncation, trailing bytes, counts larger than the data, nesting beyond kMaxVariantDepth,
 * invalid UTF-8 text, or more values than kMaxDecodedValues. Frames must raise FrameError on a bad
 * header, version or size.
 */
#include "platform/net/frame.h"
#include "platform/net/rpc_codec.h"

#include <gtest/gtest.h>

namespace dfe::net {
namespace {

RpcRequest SampleRequest() {
    RpcRequest r;
    // Bytes 0 and 15 are set so that both ends of the token differ from zero.
    r.token[0] = 7;
    r.token[15] = 9;
    r.connection = "Dfe11000.rdmLancNFEntrada";
    r.method = "GetNFDadosGerais";
    // One argument of each ArgType. The DataPacket string is built with an explicit length of 5 so
    // its leading zero byte is kept rather than ending the string.
    r.args = {
        {ArgType::String, true, Variant("Lançamento")},
        {ArgType::Date, false, Variant(DateTime::FromDate(2026, 7, 1))},
        {ArgType::Double, true, Variant(1234.56)},
        {ArgType::Boolean, false, Variant(true)},
        {ArgType::Integer, false, Variant(int64_t{-42})},
        {ArgType::Variant, true, Variant::Null()},
        {ArgType::Variant, false,
         Variant::Array(
             {"S", Variant::Array({1, 2.5}, 1), DataPacket(std::string("\0\x01pkt", 5)), Variant()})},
    };
    return r;
}

TEST(RpcCodec, RequestRoundTripsEveryArgumentKind) {
    const RpcRequest request = SampleRequest();
    // Encoding then decoding must give back a request equal to the first.
    EXPECT_EQ(DecodeRequest(EncodeRequest(request)), request);
}

TEST(RpcCodec, ResponseRoundTripsResultRefsAndRefusals) {
    RpcResponse ok;
    ok.result = Variant::Array({"S", DataPacket("bytes")});
    ok.refs = {{0, Variant("0001")}, {5, Variant(DateTime::FromDate(2026, 12, 10))}};
    EXPECT_EQ(DecodeResponse(EncodeResponse(ok)), ok);

    RpcResponse refused;
    refused.status = RpcStatus::Refused;
    refused.message = "Método desconhecido";
    EXPECT_EQ(DecodeResponse(EncodeResponse(refused)), refused);
}

TEST(RpcCodec, ArgumentMustCarryItsDeclaredType) {
    RpcRequest r;
    // The argument is declared Date but carries text; encoding refuses it with WireError.
    r.args = {{ArgType::Date, false, Variant("10/12/2026")}};
    EXPECT_THROW(EncodeRequest(r), WireError);
}

TEST(RpcCodec, EveryTruncationIsRejected) {
    const std::string bytes = EncodeRequest(SampleRequest());
    // Every prefix of the encoding, from empty to one byte short, must fail to decode.
    for (size_t len = 0; len < bytes.size(); ++len) {
        EXPECT_THROW(DecodeRequest(std::string_view(bytes).substr(0, len)), WireError) << "length " << len;
    }
    // One trailing byte is rejected too.
    EXPECT_THROW(DecodeRequest(bytes + "x"), WireError);
}

TEST(RpcCodec, HostileCountsAndDepthAreRejectedWithoutAllocating) {
    ByteWriter lyingArray;
    // The count of 0xFFFFFFFF is followed by no elements. The decoder must fail on the count
    // rather than reserve room for it.
    lyingArray.U8(7); // array
    lyingArray.I32(0);
    lyingArray.U32(0xFFFFFFFFu);
    ByteReader in(lyingArray.Out());
    EXPECT_THROW(DecodeVariant(in), WireError);

    std::string deep;
    // Each 9-byte piece has the layout of the array header above with a count of one, so the
    // pieces nest kMaxVariantDepth + 5 deep around a final null.
    for (int i = 0; i < kMaxVariantDepth + 5; ++i)
        deep += std::string("\x07\0\0\0\0\x01\0\0\0", 9);
    deep += '\x01';
    ByteReader deepIn(deep);
    EXPECT_THROW(DecodeVariant(deepIn), WireError);
}

TEST(RpcCodec, InvalidTextIsRejected) {
    ByteWriter w;
    // The text bytes are not valid UTF-8.
    w.U8(5);
    w.Bytes("\xC3\x28");
    ByteReader in(w.Out());
    EXPECT_THROW(DecodeVariant(in), WireError);
}

TEST(Frame, WrapsAndUnwrapsAndChecksHeaderVersionAndSize) {
    const std::string frame = EncodeFrame("payload");
    EXPECT_EQ(UnwrapFrame(frame), "payload");

    struct Case {
        std::string name;
        std::string bytes;
    };
    std::string badVersion = frame;
    // The first three bytes are the magic, so byte 3 carries the version; 9 is not accepted.
    badVersion[3] = 9;
    // Short header keeps 5 bytes; bad magic replaces the first three; the last two cases cut one
    // payload byte or add one.
    const Case cases[] = {
        {"short header", frame.substr(0, 5)}, {"bad magic", "XFE" + frame.substr(3)},
        {"other version", badVersion},        {"truncated payload", frame.substr(0, frame.size() - 1)},
        {"trailing bytes", frame + "!"},
    };
    for (const Case& c : cases)
        EXPECT_THROW(UnwrapFrame(c.bytes), FrameError) << c.name;

    // The second argument caps the payload size: "payload" has 7 bytes, so a cap of 3 fails on
    // unwrap.
    EXPECT_THROW(UnwrapFrame(frame, 3), FrameError);
    // A 10-byte payload over a cap of 9 fails on encode.
    EXPECT_THROW(EncodeFrame(std::string(10, 'x'), 9), FrameError);
}

} // namespace
} // namespace dfe::net

namespace dfe::net {
namespace {

TEST(RpcCodec, AMessageHoldsAtMostTheValueBudget) {
    ByteWriter w;
    w.U8(7); // an array of more null values than a message may hold
    w.I32(0);
    // Every one of the kMaxDecodedValues + 1 nulls is present, so only the value budget can fail.
    w.U32(static_cast<uint32_t>(kMaxDecodedValues + 1));
    w.Raw(std::string(kMaxDecodedValues + 1, '\x01'));
    ByteReader in(w.Out());
    EXPECT_THROW(DecodeVariant(in), WireError);
}

} // namespace
} // namespace dfe::net

namespace dfe::net {
namespace {

// Every call carries its session, which the codec keeps as sent.
TEST(RpcCodec, TheSessionTravelsWithTheCall) {
    // A request with a filled session must round-trip as sent.
    RpcRequest r;
    r.token.fill(1);
    r.session.fill(0xab);
    r.connection = "Quilmar.rdmSessao";
    r.method = "Logout";
    EXPECT_EQ(DecodeRequest(EncodeRequest(r)), r);
    // A Busy response round-trips with its message.
    RpcResponse busy;
    busy.status = RpcStatus::Busy;
    busy.message = "Servidor ocupado";
    EXPECT_EQ(DecodeResponse(EncodeResponse(busy)), busy);
}

} // namespace
} // namespace dfe::net
