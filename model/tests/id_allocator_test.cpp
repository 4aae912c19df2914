#include <gtest/gtest.h>

#include "model/canonical_document.hpp"
#include "model/id_allocator.hpp"
#include "model/relationship_names.hpp"
#include "model/ulid.hpp"

namespace model {
namespace {

struct SlugCase {
    std::string text;
    std::string slug;
};

class Slug : public ::testing::TestWithParam<SlugCase> {};

TEST_P(Slug, Matches) { EXPECT_EQ(slugify_id(GetParam().text), GetParam().slug) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Cases, Slug,
    ::testing::Values(SlugCase{"Payment Service", "payment-service"}, SlugCase{"XMLParser", "xml-parser"},
                      SlugCase{"parseJSON", "parse-json"}, SlugCase{"myID2Name", "my-id2-name"},
                      SlugCase{"build2Go", "build2-go"}, SlugCase{"ABc", "a-bc"}, SlugCase{"web-app 2", "web-app-2"},
                      SlugCase{"a.b.c", "a-b-c"}, SlugCase{"  --Hello__World--  ", "hello-world"},
                      SlugCase{"Stra\xC3\x9F" "e", "strasse"},
                      SlugCase{"\xC3\x84rger \xC3\x9C" "BER", "\xC3\xA4rger-\xC3\xBC" "ber"},
                      SlugCase{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88",
                               "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E-\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"},
                      SlugCase{"\xF0\x9F\x9A\x80 launch", "launch"}, SlugCase{"\xC4\xB0stanbul", "istanbul"},
                      SlugCase{"cafe\xCC\x81s", "cafe-s"}, SlugCase{"!!!", ""}, SlugCase{"", ""},
                      SlugCase{"bad\xFFutf", "bad-utf"}, SlugCase{std::string(100, 'a'), std::string(80, 'a')},
                      SlugCase{std::string(79, 'a') + " bc", std::string(79, 'a')}));

TEST(Stem, FallbacksAndDeviceNames) {
    EXPECT_EQ(make_id_stem("!!!", "item"), "item");
    EXPECT_EQ(make_id_stem("!!!", "Element"), "element");
    EXPECT_EQ(make_id_stem("", ""), "item");
    EXPECT_EQ(make_id_stem("CON", "x"), "item-con");
    EXPECT_EQ(make_id_stem("Lpt1", "x"), "item-lpt1");
    EXPECT_EQ(make_id_stem("com0", "x"), "com0");
}

TEST(ValidId, Table) {
    struct Case {
        std::string id;
        bool valid;
    };
    const Case cases[] = {{"order_service-2", true}, {"Gr\xC3\xB6\xC3\x9F" "e", true}, {"", false},
                          {std::string(129, 'a'), false}, {std::string(128, 'a'), true}, {"a b", false},
                          {"a.b", false}, {"nul", false}, {"NUL", false}, {"Lpt3", false}, {"a/b", false},
                          {"a\xFF", false}};
    for (const Case& c : cases) EXPECT_EQ(is_valid_object_id(c.id), c.valid) << c.id;
}

TEST(Allocator, SuffixesAreCaseInsensitive) {
    IdAllocator ids({"payment-service"});
    EXPECT_EQ(ids.allocate("Payment Service", "item"), "payment-service-2");
    ids.reserve("Payment-Service-4");
    EXPECT_EQ(ids.allocate("Payment Service", "item"), "payment-service-3");
    EXPECT_EQ(ids.allocate("Payment Service", "item"), "payment-service-5");
    EXPECT_TRUE(ids.contains("PAYMENT-SERVICE-5"));
    EXPECT_EQ(ids.allocate("", "item"), "item");
    EXPECT_EQ(ids.allocate("", "item"), "item-2");
}

TEST(Allocator, GeneratorSpansBothDocumentsAndSharesState) {
    CanonicalDocument first;
    first.add_element({"api", ElementKind::Generic, "", "", {}, {}, "", "", ""});
    CanonicalDocument second;
    Relationship r;
    r.id = "API-2";
    r.source = "Src";
    second.add_relationship(r);
    auto generate = make_id_generator(first, &second);
    auto copy = generate;
    EXPECT_EQ(generate("Api"), "api-3");
    EXPECT_EQ(copy("Api"), "api-4");
    EXPECT_EQ(generate("src"), "src-2");
    EXPECT_EQ(make_id_generator(first, nullptr)("Api"), "api-2");
}

TEST(Allocator, ReservesEveryDocumentId) {
    CanonicalDocument doc;
    doc.id = "Doc";
    View v;
    v.id = "view";
    v.element_ids = {"shown"};
    v.relationship_ids = {"link"};
    doc.add_view(v);
    const IdAllocator ids = IdAllocator::from_document(doc);
    for (const char* id : {"doc", "VIEW", "shown", "link"}) EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_FALSE(ids.contains(""));
}

// ---- ULIDs ----

TEST(Ulid, EncodingTable) {
    struct Case {
        std::int64_t time;
        std::array<std::uint8_t, 10> bytes;
        std::string text;
    };
    const Case cases[] = {
        {0, {}, std::string(26, '0')},
        {1, {}, std::string(9, '0') + "1" + std::string(16, '0')},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, std::string(25, '0') + "1"},
        {0, {255, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::string(10, '0') + "ZW" + std::string(14, '0')},
        {(std::int64_t{1} << 48) - 1, {}, "7ZZZZZZZZZ" + std::string(16, '0')},
    };
    for (const Case& c : cases) EXPECT_EQ(encode_ulid(c.time, c.bytes), c.text);
}

TEST(Ulid, Validity) {
    EXPECT_TRUE(is_ulid(std::string(26, 'Z')));
    EXPECT_TRUE(is_ulid("8" + std::string(25, '0')));
    for (const std::string& bad : {std::string(25, '0'), std::string(27, '0'), std::string(25, '0') + "a",
                                   std::string(25, '0') + "I", std::string(25, '0') + "L",
                                   std::string(25, '0') + "O", std::string(25, '0') + "U"}) {
        EXPECT_FALSE(is_ulid(bad)) << bad;
    }
}

TEST(Ulid, SameSeedSameSequence) {
    std::mt19937 a(42), b(42);
    const std::string first = generate_ulid(1700000000000, a);
    EXPECT_TRUE(is_ulid(first));
    EXPECT_EQ(first, generate_ulid(1700000000000, b));
    EXPECT_NE(generate_ulid(1700000000000, a), first);
    // Bytes are the top 8 bits of each engine output.
    std::mt19937 c(7), d(7);
    std::array<std::uint8_t, 10> bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(d() >> 24);
    EXPECT_EQ(generate_ulid(5, c), encode_ulid(5, bytes));
}

// ---- default names ----

TEST(DefaultName, Table) {
    CanonicalDocument doc;
    doc.add_element({"a", ElementKind::Generic, "Web App", "", {}, {}, "", "", ""});
    doc.add_element({"b", ElementKind::Generic, "Database", "", {}, {}, "", "", ""});
    doc.add_element({"c", ElementKind::Generic, "", "", {}, {}, "", "", ""});
    struct Case {
        std::string source, target, name, expected;
    };
    const Case cases[] = {{"a", "b", "calls", "calls"}, {"a", "b", "", "Web App to Database"},
                          {"x", "b", "", "x to Database"}, {"c", "a", "", "c to Web App"},
                          {"a", "a", "", "Web App to Web App"}, {"", "", "", " to "}};
    for (const Case& c : cases) EXPECT_EQ(default_relationship_name(doc, c.source, c.target, c.name), c.expected);
}

}  // namespace
}  // namespace model
