/*
 * Builds the cards for drawn, empty and failed diagrams and for document links into a small
 * element tree, then checks element names, traits, sizes and the calls their buttons make. A card
 * takes its content, fonts, style and callbacks at build time and writes the ids of its canvas
 * clip and source panel back into the state. Names end in host id, block index and a creation
 * counter, so one optional button shifts the numbers of the elements after it. Two cards with the
 * same host and index would share names, so tests that build again destroy the first card.
 */
#include "app/markdown/diagram_cards.hpp"

#include <gtest/gtest.h>

#include "app/markdown/block_viewport.hpp"
#include "card_fixture.hpp"

namespace diagram::markdown {
namespace {

using app::testing::drawn_content;
using app::testing::failed_content;
using app::testing::noted_content;
using Names = std::vector<std::string>;

// Every callback set; each records what it was called with.
struct CallLog {
    std::vector<std::string> calls;
    // Kept as the pointer that was handed over, so a test can compare identity and not just equal
    // text.
    std::shared_ptr<const DiagramBlockContent> full_screen;

    // Source and language are joined with "|" so that a test sees both arguments in one string.
    // The lambdas capture this, so the log has to stay at the same address for as long as a card
    // can call them.
    MarkdownCardCallbacks all() {
        MarkdownCardCallbacks c;
        c.open_in_editor = [this](const std::string& s, const std::string& l) { calls.push_back("open " + s + "|" + l); };
        c.open_document = [this](const std::string& p) { calls.push_back("document " + p); };
        c.copy_text = [this](const std::string& t) { calls.push_back("copy " + t); };
        c.size_changed = [this] { calls.push_back("size"); };
        c.open_full_screen = [this](std::shared_ptr<const DiagramBlockContent> content) {
            full_screen = std::move(content);
            calls.push_back("full screen");
        };
        c.extract = [this](const std::string& s, const std::string& l) { calls.push_back("extract " + s + "|" + l); };
        return c;
    }
};

// The host element gets id 7, which is why the names below can be written out as literals.
class DiagramCard : public ::testing::Test, public app::testing::CardTree {
protected:
    DiagramCard() : CardTree(7) {}

    // The drawing is wider than the 1040 card, so it has to be scaled down, which the height
    // checks rely on.
    DiagramBlockRenderState state = make_render_state(drawn_content({0, 0, 2000, 500}));
    CallLog log;

    // With the default callbacks the toolbar has just zoom in, zoom out, fit and the source
    // toggle. The first option switches the toolbar itself on or off. The call fills in the panel
    // ids in state, so they are valid only after it.
    std::uint32_t build(const MarkdownCardCallbacks& callbacks = {}, DiagramCardOptions options = {true, true},
                        int index = 0) {
        return create_diagram_block_card(ui, host, index, state, fonts, style, options, callbacks, 1040.0f);
    }
};

// The counter runs in creation order: outer 0, toolbar 1, four buttons 2 to 5, then clip, canvas,
// source panel and its text 6 to 9.
TEST_F(DiagramCard, NamesItsElementsInCreationOrder) {
    // With another host id every name below would be wrong, so the test stops here with one clear
    // failure.
    ASSERT_EQ(host, 7u);
    const std::uint32_t outer = build();
    EXPECT_EQ(names_under(outer),
              (Names{"dblk_outer_7_0_0", "dblk_toolbar_7_0_1", "dblk_btn_zin_7_0_2", "dblk_btn_zout_7_0_3",
                     "dblk_btn_fit_7_0_4", "dblk_btn_tog_7_0_5", "dblk_canvas_clip_7_0_6", "dblk_canvas_7_0_7",
                     "dblk_source_7_0_8", "dblk_source_txt_7_0_9"}));
    EXPECT_EQ(label("dblk_btn_tog_7_0_5").text, "o");
    EXPECT_EQ(state.canvas_clip_id, element("dblk_canvas_clip_7_0_6").id);
    EXPECT_EQ(state.source_panel_id, element("dblk_source_7_0_8").id);
}

// The counter is written into the name first and raised after, so two names leave it at 2. A
// negative index goes in with its sign.
TEST(CardNames, PrefixAndCounter) {
    CardNames names = make_card_names(5, -1);
    EXPECT_EQ(card_element_name(names, "dblk_outer"), "dblk_outer_5_-1_0");
    EXPECT_EQ(card_element_name(names, "x"), "x_5_-1_1");
    EXPECT_EQ(names.counter, 2);
}

// The optional buttons have fixed places: full screen comes before the toggle and moves it from 5
// to 6, while copy, open and extract follow it as 7, 8 and 9.
TEST_F(DiagramCard, EveryCallbackAddsItsButtonWithItsTooltip) {
    build(log.all());
    Names buttons;
    std::vector<std::string> tips;
    // Children are stored as element indexes, not ids, so they go through element_at; the id of
    // that element then finds the tooltip.
    for (std::uint32_t index : ui.find_element(ui.find_id("dblk_toolbar_7_0_1"))->children) {
        const ui2::Element* e = ui.element_at(index);
        buttons.push_back(e->name);
        tips.push_back(ui.trait<ui2::TooltipTrait>(e->id).text);
    }
    EXPECT_EQ(buttons, (Names{"dblk_btn_zin_7_0_2", "dblk_btn_zout_7_0_3", "dblk_btn_fit_7_0_4",
                              "dblk_btn_expand_7_0_5", "dblk_btn_tog_7_0_6", "dblk_btn_copy_7_0_7",
                              "dblk_btn_open_7_0_8", "dblk_btn_extract_7_0_9"}));
    EXPECT_EQ(tips, (std::vector<std::string>{"Zoom in", "Zoom out", "Fit to card", "Open full screen",
                                              "Show or hide the source", "Copy the source", "Open in the editor",
                                              "Extract to a project file"}));
}

// The buttons hold on to the content from build time. The state gets other text and another
// language before the clicks, yet the calls still carry the mermaid source, so what a button hands
// over matches what the card was built from.
TEST_F(DiagramCard, ButtonsActOnTheContentTheCardWasBuiltWith) {
    build(log.all());
    const std::shared_ptr<const DiagramBlockContent> built = state.content;
    state.content = drawn_content({0, 0, 10, 10}, std::make_shared<int>(0), "other", "plantuml");
    click("dblk_btn_copy_7_0_7");
    click("dblk_btn_open_7_0_8");
    click("dblk_btn_extract_7_0_9");
    click("dblk_btn_expand_7_0_5");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"copy graph TD\nA-->B", "open graph TD\nA-->B|mermaid",
                                                   "extract graph TD\nA-->B|mermaid", "full screen"}));
    // Comparing shared pointers shows that the full screen call gets the very same object, not a
    // copy of it.
    EXPECT_EQ(log.full_screen, built);
}

// Zoom stops at 4.0: from 3.5 one step in reaches the limit and a second leaves it there. One step
// out divides by 1.2, giving about 3.33. For the fit button the check is that needs_fit gets
// raised.
TEST_F(DiagramCard, ZoomAndFitButtonsMoveTheViewport) {
    build();
    state.viewport.zoom = 3.5f;
    // Cleared first, as the check at the end would prove nothing if the flag were still set from
    // the start.
    state.viewport.needs_fit = false;
    click("dblk_btn_zin_7_0_2");
    EXPECT_FLOAT_EQ(state.viewport.zoom, 4.0f);
    click("dblk_btn_zin_7_0_2");
    EXPECT_FLOAT_EQ(state.viewport.zoom, 4.0f);
    click("dblk_btn_zout_7_0_3");
    EXPECT_FLOAT_EQ(state.viewport.zoom, 4.0f / 1.2f);
    click("dblk_btn_fit_7_0_4");
    EXPECT_TRUE(state.viewport.needs_fit);
}

// With all callbacks set, the toolbar and its eight buttons take 1 to 9, so the clip is 10 and the
// source panel 12. Each click flips show_source, swaps which panel is active and reports one size
// change; building the card reports none.
TEST_F(DiagramCard, TheToggleSwapsCanvasAndSourceAndReportsTheSize) {
    build(log.all());
    EXPECT_TRUE(element("dblk_canvas_clip_7_0_10").active);
    EXPECT_FALSE(element("dblk_source_7_0_12").active);
    click("dblk_btn_tog_7_0_6");
    EXPECT_TRUE(state.show_source);
    EXPECT_FALSE(element("dblk_canvas_clip_7_0_10").active);
    EXPECT_TRUE(element("dblk_source_7_0_12").active);
    click("dblk_btn_tog_7_0_6");
    EXPECT_FALSE(state.show_source);
    EXPECT_TRUE(element("dblk_canvas_clip_7_0_10").active);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"size", "size"}));
}

// show_source lives in the state and outlasts the elements, so a card built from a state with the
// source open starts with its canvas hidden. The panels are found through the ids that the build
// stored.
TEST_F(DiagramCard, ARebuildKeepsTheSourceShown) {
    state.show_source = true;
    build();
    EXPECT_FALSE(ui.find_element(state.canvas_clip_id)->active);
    EXPECT_TRUE(ui.find_element(state.source_panel_id)->active);
}

// With no draw function there is nothing to show full screen, so that button is left out even
// though its callback is set. The numbering has no gap: the toggle moves up to 5.
TEST_F(DiagramCard, NoExpandButtonWithoutADrawing) {
    // The state shares its content as const, so the test changes a copy and puts that in.
    auto content = std::make_shared<DiagramBlockContent>(*state.content);
    content->draw = nullptr;
    state.content = content;
    build(log.all());
    EXPECT_FALSE(has("dblk_btn_expand_7_0_5"));
    EXPECT_TRUE(has("dblk_btn_tog_7_0_5"));
}

// A null content is replaced in the state itself, so whoever uses the state later finds an object.
// The replacement has no draw function, so there is no full screen button, the canvas is number 10
// instead of 11, and its height is the 56 minimum under a toolbar.
TEST_F(DiagramCard, AStateWithoutContentGetsTheEmptyOne) {
    state.content = nullptr;
    build(log.all());
    ASSERT_NE(state.content, nullptr);
    EXPECT_FALSE(state.content->draw);
    EXPECT_FALSE(has("dblk_btn_expand_7_0_5"));
    EXPECT_FLOAT_EQ(element("dblk_canvas_7_0_10").height.value, 56.0f);
}

// The 24 that a toolbar takes goes to the source panel: 56 + 24 = 80 and 576 + 24 = 600. The
// callbacks are set but add no buttons, as there is no toolbar to hold them, so the clip is
// already number 1.
TEST_F(DiagramCard, WithoutToolbarTheSourcePanelHasWiderLimits) {
    build(log.all(), {false, true});
    EXPECT_EQ(names(), (Names{"host", "dblk_outer_7_0_0", "dblk_canvas_clip_7_0_1", "dblk_canvas_7_0_2",
                              "dblk_source_7_0_3", "dblk_source_txt_7_0_4"}));
    EXPECT_FLOAT_EQ(element("dblk_source_7_0_3").min_height, 80.0f);
    EXPECT_FLOAT_EQ(element("dblk_source_7_0_3").max_height, 600.0f);
    EXPECT_FLOAT_EQ(element("dblk_canvas_7_0_2").height.value, 290.0f);  // 250 + 40, no toolbar
}

// Fonts are read when the card is built, so they are set before build(). The label takes the code
// font, its size and the code text colour, while the panel takes the card's background and border.
TEST_F(DiagramCard, SourcePanelAndCanvasLook) {
    fonts.code_font = ui2::FontHandle{7, 1};
    fonts.font_size = 13;
    build();
    const ui2::Element& source = element("dblk_source_7_0_8");
    EXPECT_FLOAT_EQ(source.min_height, 56.0f);
    EXPECT_FLOAT_EQ(source.max_height, 576.0f);
    EXPECT_EQ(source.panel_color, style.card_background);
    EXPECT_EQ(source.border_color, style.border_color);
    EXPECT_EQ(ui.trait<ui2::ScrollTrait>(source.id).flags, 3);
    const ui2::LabelTrait& text = label("dblk_source_txt_7_0_9");
    EXPECT_EQ(text.text, "graph TD\nA-->B");
    EXPECT_EQ(text.style.family.regular, fonts.code_font);
    EXPECT_EQ(text.style.size, 13);
    EXPECT_EQ(text.style.color, style.code_text_color);
    EXPECT_EQ(text.selectable, 1);
    EXPECT_EQ(text.single_line, 1);
    // 2000 x 500 at 1040: half size, 250 + 40 + 24 less the toolbar.
    EXPECT_FLOAT_EQ(element("dblk_canvas_7_0_7").height.value, 290.0f);
    EXPECT_TRUE(ui.has_trait<ui2::CustomRenderTrait>(element("dblk_canvas_7_0_7").id));
}

// An icon source set before the build replaces the letter on a button. Zoom in has to lose its
// label trait as well as gain the icon, or the letter would still be there along with the picture.
TEST_F(DiagramCard, IconsReplaceTheLetters) {
    app::testing::FixedIcons icons;
    fonts.icons = &icons;
    build();
    const ui2::Element& zoom = element("dblk_btn_zin_7_0_2");
    EXPECT_FALSE(ui.has_trait<ui2::LabelTrait>(zoom.id));
    const ui2::IconTrait& icon = ui.trait<ui2::IconTrait>(zoom.id);
    EXPECT_EQ(icon.icon_id, 104);  // "plus"
    EXPECT_FLOAT_EQ(icon.width, 14.0f);
}

// A wide drawing is scaled to the width less 40, and 40 is added to its height: (1040 - 40) / 2000
// = 0.5, then 500 * 0.5 + 40 = 290. Without a toolbar the result is held between 80 and 1200; with
// one the lower limit is 80 - 24 = 56.
TEST(CanvasHeightForWidth, FitsTheDrawingWidthBetweenItsLimits) {
    struct Case {
        std::array<float, 4> bounds;
        bool toolbar;
        float width;
        float want;
    };
    const Case cases[] = {
        {{0, 0, 2000, 500}, true, 1040, 290},  // half size, toolbar taken off
        {{0, 0, 2000, 500}, true, 0, 290},     // no layout width: the card's
        {{0, 0, 100, 5000}, false, 400, 1200}, // capped
        {{0, 0, 100, 10}, false, 400, 80},     // at least 80
        {{0, 0, 0, 0}, true, 400, 56},         // empty drawing
        {{0, 0, 0, 0}, false, 400, 80},
    };
    for (const Case& c : cases) {
        const auto content = drawn_content(c.bounds);
        // The third argument is the card width, which is used when the last one, the layout width,
        // is 0.
        EXPECT_FLOAT_EQ(canvas_height_for_width(*content, c.toolbar, 1040.0f, c.width), c.want)
            << c.bounds[2] << "x" << c.bounds[3] << " at " << c.width;
    }
}

// The host id is not chosen here, so the tests put it into the expected names with
// to_string(host).
class SmallCards : public ::testing::Test, public app::testing::CardTree {
protected:
    CallLog log;
};

// The empty card takes no callbacks and so has no buttons: it is the box and its note, numbered 0
// and 1.
TEST_F(SmallCards, EmptyCardShowsTheNoteInItalics) {
    const auto content = noted_content("(empty diagram)");
    const std::uint32_t id = create_diagram_empty_card(ui, host, 2, *content, fonts, style);
    const std::string p = std::to_string(host) + "_2_";
    EXPECT_EQ(names_under(id), (Names{"dblk_empty_" + p + "0", "dblk_empty_note_" + p + "1"}));
    EXPECT_EQ(ui.find_element(id)->padding, glm::vec4(24.0f));
    const ui2::LabelTrait& note = label("dblk_empty_note_" + p + "1");
    EXPECT_EQ(note.text, "(empty diagram)");
    EXPECT_EQ(note.style.face, ui2::TextFace::Italic);
    EXPECT_EQ(note.style.color, style.notice_color);
}

// Without a copy callback the card is source, then message. With one, an action row, a spacer and
// the button are created first, so the source moves from 1 to 4 and the message from 2 to 5. The
// source can be selected, the message cannot.
TEST_F(SmallCards, ErrorCardWithAndWithoutCopy) {
    const auto content = failed_content("graph TD\nA-->", "Parse error");
    const std::string p = std::to_string(host) + "_2_";
    const std::uint32_t plain = create_diagram_error_card(ui, host, 2, *content, fonts, style, {});
    EXPECT_EQ(names_under(plain), (Names{"dblk_error_" + p + "0", "dblk_error_src_" + p + "1",
                                         "dblk_error_msg_" + p + "2"}));
    EXPECT_EQ(label("dblk_error_msg_" + p + "2").text, "// Error: Parse error");
    EXPECT_EQ(label("dblk_error_src_" + p + "1").selectable, 1);
    EXPECT_EQ(label("dblk_error_msg_" + p + "2").selectable, 0);

    // Both cards use the same host and index 2, so with the first still there a lookup by name
    // could find the wrong one.
    ui.destroy(plain);
    const std::uint32_t copying = create_diagram_error_card(ui, host, 2, *content, fonts, style, log.all());
    EXPECT_EQ(names_under(copying), (Names{"dblk_error_" + p + "0", "dblk_error_actions_" + p + "1",
                                           "dblk_error_spacer_" + p + "2", "dblk_err_btn_copy_" + p + "3",
                                           "dblk_error_src_" + p + "4", "dblk_error_msg_" + p + "5"}));
    EXPECT_EQ(ui.trait<ui2::TooltipTrait>(element("dblk_err_btn_copy_" + p + "3").id).text,
              "Copy the source and the error");
    // The button hands over source and error line as one text, in the form that
    // error_card_copy_text gives in the next test.
    click("dblk_err_btn_copy_" + p + "3");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"copy graph TD\nA-->\n// Error: Parse error"}));
}

// A newline is put between the parts without looking at the source: an empty source gives a text
// that starts with a newline, and a source ending in one gives an empty line before the error. An
// empty message leaves just the prefix.
TEST(ErrorCardCopyText, SourceThenTheErrorLine) {
    EXPECT_EQ(error_card_copy_text(*failed_content("", "E")), "\n// Error: E");
    EXPECT_EQ(error_card_copy_text(*failed_content("a\n", "")), "a\n\n// Error: ");
}

// Host id 4 and block index 1 make the names end in 4_1 and the counter. Each test sets the flags
// it needs on link before it calls build().
class DocLinkCard : public ::testing::Test, public app::testing::CardTree {
protected:
    DocLinkRenderState link;
    CallLog log;

    DocLinkCard() : CardTree(4) {
        link.path = "/p/docs/flow.mmd";
        link.name = "flow.mmd";
    }
    std::uint32_t build(const MarkdownCardCallbacks& callbacks) {
        return create_doc_link_card(ui, host, 1, link, fonts, style, callbacks, 800.0f);
    }
    // Finds messages by the start of the name, so the result does not depend on the number the
    // label got. An empty list means that the card shows no message.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const std::string& name : names()) {
            if (name.rfind("dl_fallback", 0) == 0) out.push_back(label(name).text);
        }
        return out;
    }
};

// When several flags are set, the first in this order wins: self reference, not canonical,
// missing. A loaded, drawable diagram is there as well, and the count of three (card, link,
// message) shows that a flag keeps it out.
TEST_F(DocLinkCard, FlagsChooseTheMessageInOrder) {
    struct Case {
        bool self, not_canonical, missing;
        const char* message;
    };
    const Case cases[] = {{true, true, true, "Self-reference: flow.mmd"},
                          {false, true, true, "Not a canonical diagram: flow.mmd"},
                          {false, false, true, "File not found: flow.mmd"}};
    for (const Case& c : cases) {
        link.self_reference = c.self;
        link.not_canonical = c.not_canonical;
        link.missing = c.missing;
        link.loaded = true;
        link.diagram = make_render_state(drawn_content({0, 0, 10, 10}));
        const std::uint32_t id = build({});
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(names_under(id).size(), 3u) << c.message;
        // Frees the names for the next round, which builds with the same host and index.
        ui.destroy(id);
    }
}

// Covers loaded with plain_link, and neither of the two. Both give just the card and its link
// line, with no message and no toolbar, although all callbacks are set.
TEST_F(DocLinkCard, APlainOrUnreadLinkIsTheLinkLineAlone) {
    for (bool plain : {true, false}) {
        link.loaded = plain;
        link.plain_link = plain;
        const std::uint32_t id = build(log.all());
        EXPECT_EQ(names_under(id), (Names{"dl_card_4_1_0", "dl_link_4_1_1"}));
        EXPECT_EQ(label("dl_link_4_1_1").text, "flow.mmd");
        EXPECT_EQ(label("dl_link_4_1_1").style.color, style.link_color);
        ui.destroy(id);
    }
}

// A drawn diagram goes on with the link card's counter: card 0 and link 1 are followed by outer 2,
// toolbar 3 and eight buttons 4 to 11, so the clip is 12.
TEST_F(DocLinkCard, ALoadedDiagramContinuesTheNumbering) {
    link.loaded = true;
    link.diagram = make_render_state(drawn_content({0, 0, 100, 100}));
    build(log.all());
    const Names all = names_under(ui.find_id("dl_card_4_1_0"));
    // Guards the begin() + 4 below.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(Names(all.begin(), all.begin() + 4),
              (Names{"dl_card_4_1_0", "dl_link_4_1_1", "dblk_outer_4_1_2", "dblk_toolbar_4_1_3"}));
    EXPECT_EQ(link.diagram.canvas_clip_id, ui.find_id("dblk_canvas_clip_4_1_12"));
}

// The link line and the diagram's open button both call open_document with the path.
// open_in_editor is set too but is not called, so a linked diagram opens as its file and not as
// loose text.
TEST_F(DocLinkCard, OpeningGoesToTheLinkedFile) {
    link.loaded = true;
    link.diagram = make_render_state(drawn_content({0, 0, 100, 100}));
    build(log.all());
    click("dl_link_4_1_1");
    click("dblk_btn_open_4_1_10");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"document /p/docs/flow.mmd", "document /p/docs/flow.mmd"}));
}

// Without open_document the link loses its button trait, and the diagram's open button goes as
// well: it does not fall back to open_in_editor, which is still set.
TEST_F(DocLinkCard, WithoutOpenDocumentTheLinkIsPlainText) {
    link.loaded = true;
    link.diagram = make_render_state(drawn_content({0, 0, 100, 100}));
    MarkdownCardCallbacks callbacks = log.all();
    callbacks.open_document = nullptr;
    build(callbacks);
    EXPECT_FALSE(ui.has_trait<ui2::ButtonTrait>(ui.find_id("dl_link_4_1_1")));
    for (const std::string& name : names()) EXPECT_EQ(name.rfind("dblk_btn_open", 0), std::string::npos) << name;
}

// Unlike a drawn diagram, a note or error card here takes the link card as its host, so its names
// hold that card's id and count from 0 again.
TEST_F(DocLinkCard, NoteAndErrorCardsNumberFromTheCard) {
    link.loaded = true;
    link.diagram = make_render_state(noted_content("(empty diagram)"));
    const std::uint32_t id = build({});
    const std::string p = std::to_string(id) + "_1_";
    EXPECT_EQ(names_under(id), (Names{"dl_card_4_1_0", "dl_link_4_1_1", "dblk_empty_" + p + "0",
                                      "dblk_empty_note_" + p + "1"}));
    ui.destroy(id);
    link.diagram = make_render_state(failed_content("x", "bad"));
    const std::uint32_t again = build({});
    // Worked out anew, since the second card may have another id.
    const std::string q = std::to_string(again) + "_1_";
    EXPECT_EQ(names_under(again), (Names{"dl_card_4_1_0", "dl_link_4_1_1", "dblk_error_" + q + "0",
                                         "dblk_error_src_" + q + "1", "dblk_error_msg_" + q + "2"}));
}

}  // namespace
}  // namespace diagram::markdown
