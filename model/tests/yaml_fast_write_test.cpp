/*
 * Holds the direct YAML writer to byte-for-byte agreement with the yaml-cpp emitter. Scalar tests
 * put one text into six surroundings and compare it with a live emitter run; document tests build
 * a CanonicalDocument, at random or by hand, and compare write_canonical_yaml_fast and
 * write_canonical_yaml with write_canonical_yaml_reference. The fast calls may decline by
 * returning false or nullopt, so refusals are checked as well as text. One seeded generator is
 * passed by reference through the random document builders, so the order of draws decides the
 * content and a failing seed can be run again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <stdexcept>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/canonical_yaml.hpp"
#include "model/yaml_conventions.hpp"
#include "model/yaml_fast_write.hpp"
#include "util/unicode.hpp"

namespace model {
namespace {

// ---- scalars ----

// Where a scalar can stand, as emitter calls and the text they give around
// the scalar. Something is always written before, as in every document.
struct Place {
    const char* name;
    // Handed on to the scalar writers, because the same text can need quotes in one setting only:
    // "a,b" stays plain in block style and is quoted in flow style.
    bool in_flow;
    // Must write a complete document whose text is exactly before, the scalar, then after; a
    // change to these calls needs the matching change in the two strings.
    std::function<void(YAML::Emitter&, const std::string&)> emit;
    std::string before;
    std::string after;
};

// The table is a function-local static, built on the first call, so the returned reference stays
// valid for the rest of the run.
const std::vector<Place>& places() {
    static const std::vector<Place> kPlaces = {
        {"block_value", false,
         [](YAML::Emitter& e, const std::string& s) {
             e << YAML::BeginMap << "a" << "x" << "m" << YAML::BeginMap << "k" << s << YAML::EndMap << YAML::EndMap;
         },
         "a: x\nm:\n  k: ", ""},
        {"block_key", false,
         [](YAML::Emitter& e, const std::string& s) {
             e << YAML::BeginMap << "a" << "x" << "m" << YAML::BeginMap << s << "v" << YAML::EndMap << YAML::EndMap;
         },
         "a: x\nm:\n  ", ": v"},
        {"block_item", false,
         [](YAML::Emitter& e, const std::string& s) {
             e << YAML::BeginMap << "a" << "x" << "m" << YAML::BeginSeq << "z" << s << YAML::EndSeq << YAML::EndMap;
         },
         "a: x\nm:\n  - z\n  - ", ""},
        {"flow_item", true,
         [](YAML::Emitter& e, const std::string& s) {
             // Flow applies to the group opened next, so the outer map stays in block style and
             // only the sequence gets brackets.
             e << YAML::BeginMap << "a" << "x" << "m" << YAML::Flow << YAML::BeginSeq << "z" << s << YAML::EndSeq
               << YAML::EndMap;
         },
         "a: x\nm: [z, ", "]"},
        {"flow_key", true,
         [](YAML::Emitter& e, const std::string& s) {
             // Flow comes after BeginSeq here, which leaves the sequence in block style and makes
             // just the map inside it a flow map. The pair z: v goes first so that the tested key
             // follows a comma.
             e << YAML::BeginMap << "a" << "x" << "m" << YAML::BeginSeq << YAML::Flow << YAML::BeginMap << "z" << "v"
               << s << "v" << YAML::EndMap << YAML::EndSeq << YAML::EndMap;
         },
         "a: x\nm:\n  - {z: v, ", ": v}"},
        {"flow_value", true,
         [](YAML::Emitter& e, const std::string& s) {
             e << YAML::BeginMap << "a" << "x" << "m" << YAML::Flow << YAML::BeginMap << "k" << s << YAML::EndMap
               << YAML::EndMap;
         },
         "a: x\nm: {k: ", "}"},
    };
    return kPlaces;
}

// The emitter dies on return, so its buffer is copied into the returned string.
std::string emitted(const Place& place, const std::string& text) {
    YAML::Emitter emitter;
    place.emit(emitter, text);
    return emitter.c_str();
}

// Whenever the direct form is known, it is the emitter's, in every place;
// the form taken from a probe document is too.
void expect_emitter_agrees(const std::string& text) {
    for (const Place& place : places()) {
        std::string direct;
        // The direct form is tried first. When it is refused, the output must still be empty,
        // since the fallback appends to the same string and leftovers would spoil the comparison
        // below.
        if (!append_yaml_scalar(direct, text, place.in_flow)) {
            EXPECT_TRUE(direct.empty());
            if (!append_emitted_scalar(direct, text, place.in_flow)) {
                ADD_FAILURE() << "no probe print in " << place.name << " [" << text << "]";
                // Without either form there is nothing to compare here, but the remaining places
                // are still checked.
                continue;
            }
        }
        // For "a: b" as a flow item, direct is the quoted text and the left side becomes a: x, a
        // line break, then m: [z, "a: b"].
        EXPECT_EQ(place.before + direct + place.after, emitted(place, text))
            << place.name << " [" << text << "]";
    }
}

// One row of the quoting table: a text and the exact output expected from append_yaml_scalar in
// each style.
struct ScalarCase {
    std::string text;
    std::optional<std::string> block;  // nullopt: not known
    std::optional<std::string> flow;
};

// Checks the table twice: against the literal forms written here, and through
// expect_emitter_agrees against the linked yaml-cpp, so a change of quoting in the library shows
// up too.
TEST(FastYamlScalar, QuotesAsTheEmitterDoes) {
    // Neighbouring rows mark the borders of a rule. "a:b" is plain but "a: b" is quoted; null,
    // Null and NULL are quoted but nULL is not. Escapes appear only inside quotes: back\slash
    // stays as it is, while the same text with a leading blank is quoted and its backslash
    // doubled. The no-break space likewise stays raw in plain text and turns into \xa0 in quotes.
    const std::vector<ScalarCase> cases = {
        {"plain", "plain", "plain"},
        {"", "\"\"", "\"\""},
        {" lead", "\" lead\"", "\" lead\""},
        {"trail ", "\"trail \"", "\"trail \""},
        {"a: b", "\"a: b\"", "\"a: b\""},
        {"a:", "\"a:\"", "\"a:\""},
        {"a:b", "a:b", "a:b"},
        {":a", ":a", ":a"},
        {"#x", "\"#x\"", "\"#x\""},
        {"a #x", "\"a #x\"", "\"a #x\""},
        {"a#x", "a#x", "a#x"},
        {"- x", "\"- x\"", "\"- x\""},
        {"-", "\"-\"", "\"-\""},
        {"-x", "-x", "-x"},
        {"?x", "?x", "\"?x\""},
        {"a?b", "a?b", "\"a?b\""},
        {"a,b", "a,b", "\"a,b\""},
        {"a]b", "a]b", "\"a]b\""},
        {"a{b", "a{b", "\"a{b\""},
        {"[x]", "\"[x]\"", "\"[x]\""},
        {"'q'", "\"'q'\"", "\"'q'\""},
        {"it's", "it's", "it's"},
        {"say \"hi\"", "say \"hi\"", "say \"hi\""},
        {"\"hi\"", "\"\\\"hi\\\"\"", "\"\\\"hi\\\"\""},
        {"&a", "\"&a\"", "\"&a\""},
        {"*a", "\"*a\"", "\"*a\""},
        {"!t", "\"!t\"", "\"!t\""},
        {"%p", "\"%p\"", "\"%p\""},
        {"@a", "\"@a\"", "\"@a\""},
        {"`t", "\"`t\"", "\"`t\""},
        {"|", "\"|\"", "\"|\""},
        {">", "\">\"", "\">\""},
        {"~", "\"~\"", "\"~\""},
        {"null", "\"null\"", "\"null\""},
        {"Null", "\"Null\"", "\"Null\""},
        {"NULL", "\"NULL\"", "\"NULL\""},
        {"nULL", "nULL", "nULL"},
        {"yes", "yes", "yes"},
        {"False", "False", "False"},
        {"1", "1", "1"},
        {"-1.5", "-1.5", "-1.5"},
        {"0x1F", "0x1F", "0x1F"},
        {".inf", ".inf", ".inf"},
        {"---", "---", "---"},
        {"a\nb", "\"a\\nb\"", "\"a\\nb\""},
        {"a\tb", "\"a\\tb\"", "\"a\\tb\""},
        {" back\\slash", "\" back\\\\slash\"", "\" back\\\\slash\""},
        {"back\\slash", "back\\slash", "back\\slash"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
        {" caf\xC3\xA9", "\" caf\xC3\xA9\"", "\" caf\xC3\xA9\""},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"cr\rhere", std::nullopt, std::nullopt},
        {"ctrl \x01", std::nullopt, std::nullopt},
        {"del \x7F", std::nullopt, std::nullopt},
        {"bad \xFF", std::nullopt, std::nullopt},
        {"cut \xE2\x82", std::nullopt, std::nullopt},
        {"overlong \xC0\xAF", std::nullopt, std::nullopt},
        {"nbsp\xC2\xA0", "nbsp\xC2\xA0", "nbsp\xC2\xA0"},
        {" nbsp\xC2\xA0", "\" nbsp\\xa0\"", "\" nbsp\\xa0\""},
        {"nel\xC2\x85", "nel\xC2\x85", "nel\xC2\x85"},
        {"c1\xC2\x9B", "\"c1\\x9b\"", "\"c1\\x9b\""},
        {"\xEF\xBB\xBF" "bom", std::nullopt, std::nullopt},
        {"non\xEF\xBF\xBE", std::nullopt, std::nullopt},
        {"non\xEF\xB7\x90", std::nullopt, std::nullopt},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        for (const bool in_flow : {false, true}) {
            // Starts with content already in place to show that the call appends and does not
            // overwrite.
            std::string out = "x";
            const bool known = append_yaml_scalar(out, c.text, in_flow);
            const std::optional<std::string>& expected = in_flow ? c.flow : c.block;
            EXPECT_EQ(known, expected.has_value()) << "in_flow " << in_flow;
            // For a refused text value_or gives an empty string, so the output must still be the
            // lone "x": a refusal may not leave a partial scalar behind.
            EXPECT_EQ(out, "x" + expected.value_or("")) << "in_flow " << in_flow;
        }
        expect_emitter_agrees(c.text);
    }
}

// What the text reads back as once the emitter has put it in double quotes.
std::string read_back_from_quotes(const std::string& text) {
    YAML::Emitter emitter;
    // DoubleQuoted affects the next scalar only, so the key k stays plain and the text is forced
    // into quotes whatever it holds.
    emitter << YAML::BeginMap << "k" << YAML::DoubleQuoted << text << YAML::EndMap;
    // Scalar() refers into nodes that end with this statement; returning by value takes the copy
    // in time.
    return YAML::Load(emitter.c_str())["k"].Scalar();
}

// written_text predicts what survives a trip through emitter and parser, which matters where the
// bytes are not valid UTF-8. written_text_size has to give the length of that same result.
TEST(WrittenText, IsWhatReadsBackFromQuotes) {
    // Besides valid text, the list holds a lone continuation byte, sequences cut short, overlong
    // forms, an encoded surrogate (ED A0 80), a value just above U+10FFFF (F4 90 80 80) and
    // noncharacters.
    std::vector<std::string> texts = {
        "plain", "caf\xC3\xA9", "\xF0\x9F\x98\x80", "\xFF", "\x80x", "\xE2\x82", "\xE2\x82x", "\xC0\xAF",
        "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80", "\xEF\xBF\xBE",
        "\xF0\x9F\xBF\xBE", "\xEF\xB7\x90", "\xEF\xBB\xBF", "\xC2\x85",
    };
    // The seed is fixed and the raw numbers are reduced with %, not with a distribution, so the
    // texts are the same under any standard library.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 8);
        // Gives bytes from 0x20 to 0xFF: 0xE0 possible values added to 0x20. Control bytes below
        // the blank, NUL among them, do not occur; bytes of 0x80 and above are frequent, so most
        // multi-byte sequences formed this way are broken.
        for (int k = 0; k < length; ++k) text.push_back(static_cast<char>(0x20 + random() % 0xE0));
        texts.push_back(std::move(text));
    }
    for (const std::string& text : texts) {
        const std::string back = read_back_from_quotes(text);
        EXPECT_EQ(written_text(text), back) << "[" << text << "]";
        EXPECT_EQ(written_text_size(text), back.size()) << "[" << text << "]";
    }
}

std::string utf8(std::uint32_t code_point) {
    std::string out;
    util::append_utf8(out, code_point);
    return out;
}

// Every code point up to U+0100, and a sweep beyond, alone, inside and
// after a blank that forces quotes.
TEST(FastYamlScalar, CodePointsAgreeWithTheEmitter) {
    // Steps by 1 below U+0100, by 61 up to U+FFFF and by 4099 beyond, which keeps the sweep near
    // 1600 code points instead of over a million. Both larger steps are odd, so the low bits of
    // the code points keep changing.
    for (std::uint32_t cp = 1; cp < 0x110000; cp += cp < 0x100 ? 1 : cp < 0x10000 ? 61 : 4099) {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string c = utf8(cp);
        // The bare character and the one between letters meet the plain-or-quoted decision; the
        // one after a blank is certain to be quoted and so meets the escaping rules.
        for (const std::string& text : {c, "a" + c + "b", " " + c}) expect_emitter_agrees(text);
        // Each text is compared in six places, so one broken rule would otherwise flood the log.
        if (HasFailure()) break;
    }
    // The sweep may step over these, so they are named: both ends of the noncharacter range U+FDD0
    // to U+FDEF, the byte order mark, and noncharacters that end a plane.
    for (const std::uint32_t cp : {0xFDD0u, 0xFDEFu, 0xFEFFu, 0xFFFEu, 0xFFFFu, 0x1FFFEu, 0x10FFFFu}) {
        std::string probe;
        // The writer must refuse such a character in the middle of a text too, not only at its
        // start.
        EXPECT_FALSE(append_yaml_scalar(probe, "a" + utf8(cp), false)) << cp;
    }
}

// Pieces of text the emitter treats in some special way.
const std::vector<std::string> kPieces = {
    " ",  "  ",  "a",   "Z",   "0",   "1",    "-",     "?",     ":",     "#",     ",",    "[",   "]",
    "{",  "}",   "'",   "\"",  "\\",  "!",    "&",     "*",     "%",     "@",     "`",    "|",   ">",
    "~",  "=",   "<",   ".",   "+",   "$",    "^",     "(",     ";",     "/",     "_",    "\n",  "\t",
    "\r", "\x01", "\x7F", "\xC3\xA9", "\xC2\xA0", "\xC2\x85", "\xC2\x9B", "\xE2\x80\xA8", "\xEF\xBB\xBF",
    "\xF0\x9F\x98\x80", "\xFF", "\xE3\x80\x80", "\xEF\xBF\xBD", "\xE2\x80\x8B", "\xEF\xB7\x91",
    "null", "true", "yes", "---", "...", "e3", "0x", "y",
};

// Joins zero to max_pieces pieces, so the empty text can come up. Joining is what makes the
// special cases: "-" followed by " " reads as a list marker, ":" followed by "a" does not end a
// key.
std::string random_text(std::mt19937& rng, int max_pieces) {
    std::string text;
    // The count is drawn once, in the loop header; each round then draws one piece.
    for (int n = std::uniform_int_distribution<int>(0, max_pieces)(rng); n > 0; --n) {
        text += kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(rng)];
    }
    return text;
}

TEST(FastYamlScalar, RandomTextsAgreeWithTheEmitter) {
    std::mt19937 rng(20261218);
    int known = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string text = random_text(rng, 6);
        std::string probe;
        // Counts how many texts the direct form accepts in block style; the comparison itself also
        // runs for the refused ones.
        known += append_yaml_scalar(probe, text, false) ? 1 : 0;
        expect_emitter_agrees(text);
        if (HasFailure()) break;
    }
    // A writer that refused everything would still pass the comparisons through the fallback, so
    // over half of the 4000 texts must be taken directly.
    EXPECT_GT(known, 2000);
}

// ---- documents ----

bool chance(std::mt19937& rng, int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; }

// The upper bound is included: small(rng, 3) has four outcomes, 0 to 3. Used as a loop count it
// can also give no rounds at all.
int small(std::mt19937& rng, int high) { return std::uniform_int_distribution<int>(0, high)(rng); }

// Texts for generated documents: awkward words, random pieces, and long
// runs that cross the one-line limit of flow collections. Clean texts are
// ones the direct writer knows how to print.
class TextSource {
public:
    // Keeps a reference to the generator, which must outlive this object. Text draws and the other
    // draws of a document then advance the same sequence.
    TextSource(std::mt19937& rng, bool clean) : rng_(rng), clean_(clean) {}

    std::string operator()() {
        std::string text;
        // Of the six outcomes one picks a listed word, one makes a run of up to 90 letters, and
        // the remaining four build a text from random pieces.
        switch (small(rng_, 5)) {
            case 0: text = kWords[std::uniform_int_distribution<std::size_t>(0, kWords.size() - 1)(rng_)]; break;
            // The length may be 0, and the longest run is enough to push a record past the
            // one-line limit by itself.
            case 1: text = std::string(static_cast<std::size_t>(small(rng_, 90)), 'w'); break;
            default: text = random_text(rng_, 5); break;
        }
        if (clean_) {
            std::string probe;
            // Asks the direct writer itself which texts it knows, so this stays right when its
            // rules change. A refused text is replaced rather than redrawn, which keeps each call
            // to one round of draws.
            if (!append_yaml_scalar(probe, text, false)) return "clean";
        }
        return text;
    }

private:
    static inline const std::vector<std::string> kWords = {
        "", "null", "~", "true", "no", "Yes", "1", "-1.5", "1e3", "007", "a: b", "#x", "a #b", "- x", "?",
        "'s'", "\"d\"", "multi\nline", "trailing\n", " lead", "trail ", "caf\xC3\xA9", "\xE2\x86\x92 arrow",
        "a, b", "[x]", "{x}", "a]b", "back\\slash", "plain words", "x:y",
    };
    std::mt19937& rng_;
    bool clean_;
};

// Makes up to three assignments; the map can end up smaller when a key comes up again.
PropertyMap random_properties(std::mt19937& rng, TextSource& text) {
    PropertyMap properties;
    // In an assignment the right side is evaluated first, so the value is drawn before the key.
    // Splitting this into two statements could change the documents that a seed yields.
    for (int n = small(rng, 3); n > 0; --n) properties[text()] = text();
    return properties;
}

// Fills most kinds of sequence content with small random lists. Optional fields are set by chance
// and otherwise keep their defaults, so the writer meets them both present and left out.
ViewContent random_sequence(std::mt19937& rng, TextSource& text) {
    ViewContent c;
    for (int i = small(rng, 3); i > 0; --i) {
        SequenceParticipant p;
        p.id = text();
        p.name = text();
        p.type = chance(rng, 50) ? "participant" : text();
        if (chance(rng, 30)) p.color = text();
        if (chance(rng, 20)) p.icon = text();
        if (chance(rng, 20)) p.box_id = text();
        // The braces fix the order of the draws from left to right. The fixed key "alias" stands
        // beside a random one.
        if (chance(rng, 30)) p.metadata = {{text(), text()}, {"alias", text()}};
        if (chance(rng, 20)) p.created_at = small(rng, 9);
        if (chance(rng, 20)) p.destroyed_at = small(rng, 9);
        if (chance(rng, 20)) p.stereotype = text();
        if (chance(rng, 10)) p.spot = text();
        if (chance(rng, 10)) p.spot_color = text();
        if (chance(rng, 10)) p.url = text();
        if (chance(rng, 20)) p.box_key = small(rng, 4);
        if (chance(rng, 20)) p.declared_after_order = small(rng, 9);
        c.participants.push_back(std::move(p));
    }
    for (int i = small(rng, 3); i > 0; --i) {
        SequenceMessage m;
        m.from = text();
        m.to = text();
        m.label = text();
        m.arrow_style = chance(rng, 50) ? "->>" : text();
        m.activate_after = chance(rng, 30);
        m.deactivate_after = chance(rng, 30);
        m.deactivate_first = chance(rng, 20);
        m.is_return = chance(rng, 20);
        if (chance(rng, 20)) m.from_marker = text();
        if (chance(rng, 20)) m.to_marker = text();
        if (chance(rng, 10)) m.decoration = text();
        if (chance(rng, 20)) m.slant_duration = small(rng, 5);
        if (chance(rng, 10)) m.anchor_label = text();
        m.is_parallel = chance(rng, 20);
        m.head_written_left = chance(rng, 10);
        c.messages.push_back(std::move(m));
    }
    for (int i = small(rng, 2); i > 0; --i) {
        SequenceNote n;
        n.text = text();
        n.position = "over";
        for (int k = small(rng, 3); k > 0; --k) n.participants.push_back(text());
        if (chance(rng, 30)) n.shape = text();
        if (chance(rng, 30)) n.color = text();
        n.is_parallel = chance(rng, 20);
        n.is_aligned = chance(rng, 20);
        // Ranges from -1 to 3, so the value below the first index is covered as well as ordinary
        // ones.
        n.after_msg_idx = small(rng, 4) - 1;
        n.order = small(rng, 2);
        c.notes.push_back(std::move(n));
    }
    // Aggregates are filled by position here and below: a new or moved member in one of these
    // structs changes what the values mean, and may still compile.
    for (int i = small(rng, 2); i > 0; --i) c.boxes.push_back({text(), text(), small(rng, 3), small(rng, 2)});
    for (int i = small(rng, 2); i > 0; --i) {
        SequenceFragment f;
        f.type = "alt";
        f.condition = text();
        if (chance(rng, 30)) f.tab_color = text();
        if (chance(rng, 30)) f.secondary_label = text();
        for (int k = small(rng, 2); k > 0; --k) {
            f.sections.push_back({text(), small(rng, 3), small(rng, 5), chance(rng, 30) ? text() : "", small(rng, 2)});
        }
        f.end_order = small(rng, 2);
        c.fragments.push_back(std::move(f));
    }
    for (int i = small(rng, 2); i > 0; --i) {
        AutonumberDirective a;
        a.kind = "start";
        a.after_msg_idx = small(rng, 3);
        if (chance(rng, 50)) a.counter = text();
        if (chance(rng, 50)) a.step = small(rng, 10);
        if (chance(rng, 30)) a.format = text();
        if (chance(rng, 30)) a.level = text();
        a.order = small(rng, 2);
        c.autonumber_directives.push_back(std::move(a));
    }
    for (int i = small(rng, 2); i > 0; --i) c.dividers.push_back({text(), small(rng, 3), small(rng, 2)});
    for (int i = small(rng, 2); i > 0; --i) c.delays.push_back({text(), small(rng, 3), small(rng, 2)});
    for (int i = small(rng, 2); i > 0; --i) c.refs.push_back({{text(), text()}, text(), small(rng, 3), small(rng, 2)});
    for (int i = small(rng, 2); i > 0; --i) c.spacers.push_back({small(rng, 30), small(rng, 3), small(rng, 2)});
    for (int i = small(rng, 2); i > 0; --i) {
        c.activations.push_back({text(), small(rng, 3), small(rng, 5), chance(rng, 30) ? text() : "", small(rng, 2),
                                 small(rng, 2)});
    }
    for (int i = small(rng, 2); i > 0; --i) c.autoactivate_directives.push_back({chance(rng, 50), small(rng, 3), 0});
    // Each of these strings gets its own chance to be set, through pointers into c, and stays at
    // its default otherwise.
    for (std::string* s : {&c.title, &c.header, &c.footer, &c.caption, &c.legend, &c.legend_placement,
                           &c.mainframe, &c.acc_title, &c.acc_descr}) {
        if (chance(rng, 30)) *s = text();
    }
    c.hide_footbox = chance(rng, 30);
    c.hide_unlinked = chance(rng, 30);
    return c;
}

TriviaAnchor random_anchor(std::mt19937& rng, TextSource& text) {
    TriviaAnchor anchor;
    // The bound is the count minus one because small includes it; the plain count would cast a
    // number past the last target.
    anchor.target = static_cast<TriviaTarget>(small(rng, kTriviaTargetCount - 1));
    if (chance(rng, 60)) anchor.owner = text();
    if (chance(rng, 30)) anchor.part = text();
    return anchor;
}

ObjectRef random_ref(std::mt19937& rng, TextSource& text) {
    ObjectRef ref;
    ref.kind = static_cast<ObjectKind>(small(rng, 3));
    if (chance(rng, 70)) ref.id = text();
    return ref;
}

// random_document takes the view type from the seed and region types from a draw over 0 to 5, so
// the draw has to change when this list changes length.
constexpr ViewType kViewTypes[] = {ViewType::C4Container, ViewType::Generic, ViewType::Mixed,
                                   ViewType::ClassDiagram, ViewType::SequenceDiagram, ViewType::StateDiagram};

// Builds a whole document from a seed. Names and references are not made to match, since the
// comparison is about how values print and not about a sensible model.
CanonicalDocument random_document(unsigned seed, bool clean) {
    std::mt19937 rng(seed);
    TextSource text(rng, clean);
    CanonicalDocument doc;
    // Gives -1 to 2, so negative and zero versions are printed too.
    doc.schema_version = small(rng, 3) - 1;
    if (chance(rng, 70)) doc.id = text();
    if (chance(rng, 70)) doc.title = text();
    if (chance(rng, 40)) doc.created = "2024-01-01T00:00:00Z";
    if (chance(rng, 20)) doc.modified = text();
    View view;
    view.id = text();
    // The seed walks through the types in turn: seed 4 gives SequenceDiagram, 5 gives StateDiagram
    // and 6 starts again at C4Container.
    view.type = kViewTypes[seed % std::size(kViewTypes)];
    if (chance(rng, 50)) view.name = text();
    if (chance(rng, 50)) view.description = text();
    const int count = small(rng, 12);
    for (int i = 0; i < count; ++i) {
        Element e;
        // The index at the end makes equal ids rare, even when the random text is empty.
        e.id = chance(rng, 60) ? "n" + std::to_string(i) : text() + std::to_string(i);
        e.kind = static_cast<ElementKind>(small(rng, 12));
        e.name = text();
        if (chance(rng, 50)) e.description = text();
        for (int k = chance(rng, 30) ? small(rng, 4) + 1 : 0; k > 0; --k) e.tags.push_back(text());
        if (chance(rng, 40)) e.properties = random_properties(rng, text);
        if (chance(rng, 30)) e.technology = text();
        if (chance(rng, 20)) e.colour = text();
        if (chance(rng, 20)) e.icon = text();
        // About one element in five stays out of the view, so the document also holds elements
        // that no view lists.
        if (chance(rng, 80)) view.element_ids.push_back(e.id);
        NodeLayout node;
        // Positions run from -200.0 to 200.0 in tenths. Most tenths have no exact float form, so
        // both writers must round them to the same digits.
        node.x = static_cast<float>(small(rng, 4000) - 2000) / 10.0f;
        node.y = static_cast<float>(small(rng, 4000) - 2000) / 10.0f;
        node.has_position = chance(rng, 90);
        node.has_size = chance(rng, 60);
        // Ranges from -10 to 290, which includes zero and negative widths.
        node.w = static_cast<float>(small(rng, 300) - 10);
        node.h = 20.5f;
        node.locked = chance(rng, 30);
        node.lock_seeded = chance(rng, 20);
        node.z_order = small(rng, 3);
        node.origin = chance(rng, 80) ? GeometryOrigin::Stored : GeometryOrigin::Computed;
        // One layout entry in five is stored under a random text instead of the element's id,
        // which brings awkward keys into the layout map.
        view.layout.nodes[chance(rng, 80) ? e.id : text()] = node;
        // Comes last in the loop because the move gives up e, whose id is still read above for the
        // view and the layout.
        doc.add_element(std::move(e));
    }
    for (int i = 0; i < count; ++i) {
        Relationship r;
        r.id = "r" + std::to_string(i) + (chance(rng, 40) ? text() : std::string());
        r.kind = static_cast<RelationshipKind>(small(rng, 10));
        // The ends are free texts and need not name an element; the reference writer is still
        // expected to report ok.
        r.source = text();
        r.target = text();
        if (chance(rng, 60)) r.label = text();
        if (chance(rng, 20)) r.direction = text();
        if (chance(rng, 30)) r.properties = random_properties(rng, text);
        if (chance(rng, 80)) view.relationship_ids.push_back(r.id);
        EdgeLayout edge;
        for (int p = small(rng, 3); p > 0; --p) {
            // p counts down, so three waypoints get y values of -0.75, -0.5 and -0.25: negative
            // fractions that floats hold exactly.
            edge.waypoints.push_back({static_cast<float>(small(rng, 999)) / 10.0f, -0.25f * static_cast<float>(p)});
        }
        edge.locked = chance(rng, 40);
        edge.origin = chance(rng, 90) ? GeometryOrigin::Stored : GeometryOrigin::Computed;
        // Stored before the relationship is moved away in the next step, since the key is read
        // from r.
        view.layout.edges[r.id] = std::move(edge);
        doc.add_relationship(std::move(r));
    }
    if (chance(rng, 20)) view.layout.version = small(rng, 3);
    if (chance(rng, 40)) view.properties = random_properties(rng, text);
    // Index 0 to 5 covers the six entries of kViewTypes.
    for (int i = small(rng, 2); i > 0; --i) view.regions.push_back({text(), kViewTypes[small(rng, 5)]});
    for (int i = small(rng, 3); i > 0; --i) {
        ViewTrivia t;
        t.anchor = random_anchor(rng, text);
        t.slot = static_cast<TriviaSlot>(small(rng, 2));
        t.kind = static_cast<TriviaKind>(small(rng, 2));
        if (chance(rng, 80)) t.text = text();
        if (chance(rng, 30)) t.verbatim = chance(rng, 50) ? diagram::text::Dialect::mermaid : diagram::text::Dialect::plantuml;
        if (chance(rng, 20)) t.read_scope = text();
        view.trivia.push_back(std::move(t));
    }
    for (int i = small(rng, 2); i > 0; --i) {
        view.raw_directives.push_back({text(), text(), chance(rng, 50) ? diagram::text::Dialect::mermaid
                                                                        : diagram::text::Dialect::plantuml});
    }
    for (int i = small(rng, 2); i > 0; --i) {
        view.placements.push_back({random_anchor(rng, text), random_ref(rng, text), random_ref(rng, text)});
    }
    if (view.type == ViewType::SequenceDiagram) view.content = random_sequence(rng, text);
    // One document in ten drops its view, leaving elements and relationships without one.
    if (chance(rng, 90)) doc.add_view(std::move(view));
    return doc;
}

// Clean documents hold only texts of known form; the others also texts
// taken from the emitter one by one.
TEST(FastCanonicalWriter, WritesGeneratedDocumentsAsTheEmitter) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        // Every fourth seed is not clean, which gives 100 mixed documents out of 400.
        const bool clean = seed % 4 != 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + (clean ? " clean" : ""));
        const CanonicalDocument doc = random_document(seed, clean);
        const CanonicalWriteResult reference = write_canonical_yaml_reference(doc);
        // Stops at once if the reference fails, because its text is the yardstick for the rest.
        ASSERT_TRUE(reference.ok) << reference.message;
        const std::optional<std::string> direct = write_canonical_yaml_fast(doc);
        // The fast writer must take these documents even when they are not clean: a single unknown
        // scalar is no reason to refuse the whole document.
        ASSERT_TRUE(direct.has_value()) << reference.text;
        EXPECT_EQ(*direct, reference.text);
        // The general entry point has to give the same text, whichever way it writes the document.
        EXPECT_EQ(write_canonical_yaml(doc).text, reference.text);
        if (HasFailure()) break;
    }
}

// ---- numbers ----

// Sets the global locale for a scope, as the application does at start-up.
class GlobalLocale {
public:
    // std::locale::global installs the new locale and returns the one it replaces, so initialising
    // the member does the switch and the saving in one step.
    explicit GlobalLocale(const std::locale& locale) : previous_(std::locale::global(locale)) {}
    // Runs on every way out of the scope, so later tests in the process do not inherit the locale.
    ~GlobalLocale() { std::locale::global(previous_); }
    // A copy would restore the saved locale a second time, at a moment of its own.
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

private:
    std::locale previous_;
};

// Returns the first of the named locales that can be built, or nullopt if none can. The two
// spellings of each name are there because systems differ in how they write the encoding.
std::optional<std::locale> grouping_locale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "en_US.UTF-8", "en_US.utf8"}) {
        try {
            return std::locale(name);
        } catch (const std::runtime_error&) {
        }
    }
    return std::nullopt;
}

// Streams that follow the global locale may group digits, turning 1234567 into 1.234.567 under
// German rules. The document is written once before the switch and again after it, and the texts
// must match.
TEST(CanonicalWriterNumbers, IgnoreTheGlobalLocale) {
    const std::optional<std::locale> grouping = grouping_locale();
    if (!grouping) GTEST_SKIP() << "no locale with digit grouping installed";
    CanonicalDocument doc;
    View view;
    view.id = "s";
    view.type = ViewType::SequenceDiagram;
    ViewContent content;
    // Both numbers are long enough to be grouped; values under 1000 would look alike in any
    // locale.
    content.spacers.push_back({1234567, 12345, 0});
    view.content = content;
    view.layout.version = 2000;
    // Copied now because the view is moved into the document next, and write_layout_text needs the
    // layout at the end.
    const ViewLayout layout = view.layout;
    doc.add_view(std::move(view));
    const std::string text = write_canonical_yaml(doc).text;
    // Pins the ungrouped digits in the first text. Comparing two runs alone would also pass if
    // both were grouped.
    ASSERT_NE(text.find("{pixels: 1234567, after_msg_idx: 12345}"), std::string::npos) << text;
    ASSERT_NE(text.find("layout: {version: 2000}"), std::string::npos) << text;
    // Declared after the first text is made, and in force until the test ends.
    const GlobalLocale scope(*grouping);
    EXPECT_EQ(write_canonical_yaml(doc).text, text);
    EXPECT_EQ(write_canonical_yaml_reference(doc).text, text);
    EXPECT_EQ(write_layout_text(layout), "version: 2000\n");
}

// ---- hand-picked documents ----

CanonicalDocument one_element(Element element) {
    CanonicalDocument doc;
    View view;
    view.id = "v";
    // The id is copied here, before the element is moved into the document.
    view.element_ids = {element.id};
    doc.add_element(std::move(element));
    doc.add_view(std::move(view));
    return doc;
}

Element named(std::string name) {
    Element e;
    e.id = "e";
    e.kind = ElementKind::Container;
    e.name = std::move(name);
    return e;
}

// A named document together with the answer expected from the fast writer.
struct DocumentCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    CanonicalDocument document;
    bool direct;  // whether the direct writer takes it
};

// Found by GoogleTest through the namespace of the type; without it a failing case would be shown
// as raw bytes.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

CanonicalDocument with_property(std::string key, std::string value) {
    Element e = named("n");
    e.properties[std::move(key)] = std::move(value);
    return one_element(std::move(e));
}

// Takes the view of a one-element document, adds a node under the given key, and assembles a
// second document from the changed copy. The key need not be the id of the element.
CanonicalDocument with_layout_key(std::string id, int version) {
    CanonicalDocument doc = one_element(named("n"));
    View view = doc.views().front();
    NodeLayout node;
    node.has_position = true;
    node.x = 1.0f;
    node.origin = GeometryOrigin::Stored;
    view.layout.nodes[std::move(id)] = node;
    view.layout.version = version;
    CanonicalDocument out;
    out.add_element(doc.elements().front());
    out.add_view(std::move(view));
    return out;
}

// A layout with a version and no nodes or edges, so the version is all there is to write for it.
CanonicalDocument versioned_only() {
    CanonicalDocument doc;
    View view;
    view.id = "v";
    view.layout.version = 3;
    doc.add_view(std::move(view));
    return doc;
}

// The fragment has an empty section list, a case the random builder can also reach but does not
// promise.
CanonicalDocument fragment_without_sections() {
    CanonicalDocument doc;
    View view;
    view.id = "s";
    view.type = ViewType::SequenceDiagram;
    ViewContent content;
    content.fragments.push_back({"loop", "forever", "", "", {}, 0});
    view.content = content;
    doc.add_view(std::move(view));
    return doc;
}

class HandPickedDocuments : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(HandPickedDocuments, AgreeWithTheEmitter) {
    const CanonicalDocument& doc = GetParam().document;
    const CanonicalWriteResult reference = write_canonical_yaml_reference(doc);
    ASSERT_TRUE(reference.ok) << reference.message;
    const std::optional<std::string> direct = write_canonical_yaml_fast(doc);
    // Compared in both directions: taking a document marked false fails just as refusing one
    // marked true does.
    EXPECT_EQ(direct.has_value(), GetParam().direct);
    if (direct) {
        EXPECT_EQ(*direct, reference.text);
    }
    // Also holds where the fast writer declined, so a refusal must not change the final text.
    EXPECT_EQ(write_canonical_yaml(doc).text, reference.text);
}

// The two refused cases are long keys. YAML limits a key without the explicit "?" form to 1024
// characters: 1000 letters fit and 1025 do not. The 600 line breaks are each written as two
// characters, which makes 1200 before the quotes, so the written length counts and not the source
// length. Values of 6000 characters are still taken. The NUL case passes its length of 8, as the
// string would otherwise end after "nul".
INSTANTIATE_TEST_SUITE_P(
    Cases, HandPickedDocuments,
    ::testing::Values(
        DocumentCase{"empty", CanonicalDocument{}, true},
        DocumentCase{"flow_record", one_element(named("short")), true},
        DocumentCase{"block_record", one_element(named(std::string(90, 'n'))), true},
        DocumentCase{"quoted_in_flow", one_element(named("a, b")), true},
        DocumentCase{"multi_line_name", one_element(named("two\nlines")), true},
        DocumentCase{"long_value", one_element(named(std::string(3000, 'w') + " " + std::string(3000, 'x'))), true},
        DocumentCase{"long_quoted_value", one_element(named(" " + std::string(6000, 'q'))), true},
        DocumentCase{"long_property_key", with_property(std::string(1000, 'k'), "v"), true},
        DocumentCase{"key_for_explicit_form", with_property(std::string(1025, 'k'), "v"), false},
        DocumentCase{"long_escaped_key", with_property(std::string(600, '\n'), "v"), false},
        DocumentCase{"raw_carriage_return", one_element(named("cr\rhere")), true},
        DocumentCase{"control_byte", one_element(named("bell \x07")), true},
        DocumentCase{"nul_byte", one_element(named(std::string("nul\0byte", 8))), true},
        DocumentCase{"invalid_utf8", with_property("k", "bad \xFF"), true},
        DocumentCase{"byte_order_mark", with_property("\xEF\xBB\xBF" "k", "v"), true},
        DocumentCase{"quoted_layout_key", with_layout_key("yes: no", 1), true},
        DocumentCase{"null_layout_key", with_layout_key("null", 1), true},
        DocumentCase{"versioned_layout", with_layout_key("n", 2), true},
        DocumentCase{"version_only", versioned_only(), true},
        DocumentCase{"empty_sections", fragment_without_sections(), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace model
