/*
 * Fixes the rules for turning free text into ids, from slug to stem to unique id. A slug may come
 * out empty, a stem fills that gap with a fallback and avoids device names, and the allocator adds
 * a suffix when the stem is taken. Separate tests check which ids are valid and which ids of a
 * document count as taken.
 */
#include <random>

#include <gtest/gtest.h>

#include "model/canonical_document.hpp"
#include "model/id_allocator.hpp"

namespace model {
namespace {

struct SlugCase {
    std::string text;
    std::string slug;
};

class Slug : public ::testing::TestWithParam<SlugCase> {};

TEST_P(Slug, Matches) { EXPECT_EQ(slugify_id(GetParam().text), GetParam().slug) << GetParam().text; }

// An upper-case letter followed by a lower-case one starts a word, so "ABc" gives "a-bc". The
// length limit is 80: 79 letters and " bc" would give 82 characters, the cut leaves a hyphen at
// the end, and that is dropped, leaving 79. Literals are split before "e" or "BER" because those
// letters would be read as part of the hex escape.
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

// ASCII text has a path of its own; with a no-break space after it, the
// same text takes the general path to the same slug.
TEST(SlugOfAscii, SameAsTheGeneralPath) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 127);
    std::uniform_int_distribution<int> length(0, 100);
    const std::string alphabet = "aZ9-_ .Ab1zQq";
    for (int round = 0; round < 20000; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : text) {
            // Mostly letters, digits and separators, where the word breaks lie.
            const int pick = byte(random);
            // Picks 0 to 95 of 128 draw from the alphabet, which is three in four; the rest are
            // arbitrary ASCII including control bytes. Lengths up to 100 also reach past the slug
            // limit.
            c = pick < 96 ? alphabet[static_cast<std::size_t>(pick) % alphabet.size()] : static_cast<char>(byte(random));
        }
        ASSERT_EQ(slugify_id(text), slugify_id(text + "\xC2\xA0")) << text;
    }
}

TEST(Stem, FallbacksAndDeviceNames) {
    EXPECT_EQ(make_id_stem("!!!", "item"), "item");
    // The fallback is made into a slug too, hence the lower case.
    EXPECT_EQ(make_id_stem("!!!", "Element"), "element");
    EXPECT_EQ(make_id_stem("", ""), "item");
    // Windows reserves names such as CON and LPT1. The prefix is "item" even though the fallback
    // is "x", and "com0" is not treated as a device name.
    EXPECT_EQ(make_id_stem("CON", "x"), "item-con");
    EXPECT_EQ(make_id_stem("Lpt1", "x"), "item-lpt1");
    EXPECT_EQ(make_id_stem("com0", "x"), "com0");
}

TEST(ValidId, Table) {
    struct Case {
        std::string id;
        bool valid;
    };
    // Validity is wider than what slugs produce: underscores and upper case are accepted. The
    // limit is 128 bytes, and device names are refused in any case.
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
    // The reservation of 4 leaves 3 free, so 3 is issued first and the next call has to step over
    // 4 to reach 5.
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
    // A copied generator shares the issued ids with its source, unlike a copied IdAllocator, so
    // "api-3" is followed by "api-4".
    auto copy = generate;
    EXPECT_EQ(generate("Api"), "api-3");
    EXPECT_EQ(copy("Api"), "api-4");
    // "Src" is only the source end of a relationship, with no element behind it, yet it counts as
    // taken.
    EXPECT_EQ(generate("src"), "src-2");
    // Issued ids live in the generator and not in the documents, so a new one over `first` alone
    // starts again at "api-2".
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
    // Ids that a view merely lists are reserved as well, although the document has no such element
    // or relationship.
    const IdAllocator ids = IdAllocator::from_document(doc);
    for (const char* id : {"doc", "VIEW", "shown", "link"}) EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_FALSE(ids.contains(""));
}

}  // namespace
}  // namespace model
