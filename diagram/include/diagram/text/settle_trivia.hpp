#pragma once

// Settling kept lines against a writer: the kept lines are re-anchored to
// what the writer actually writes until they stop changing.

#include "diagram/text/trivia.hpp"
#include "diagram/text/write_result.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace diagram::text {

using TriviaWriter = std::function<TextDocument(const Trivia&)>;

struct WrittenFacts {
    std::unordered_set<std::string, hash_key, key_equal> written_keys;
    std::unordered_set<std::string, hash_key, key_equal> first_keys;
    std::unordered_map<std::string, std::string, hash_key, key_equal> block_of_last_child;
    std::vector<std::pair<std::string, std::string>> sibling_pairs;
};

struct KeyedLineIndex {
    std::vector<StatementSpan> lines;  // sorted stably by first line
    std::unordered_map<std::string, std::size_t, hash_key, key_equal> by_key;
};

// The outcome of settling. `settled` is false when the pass limit ran out
// while the kept lines were still changing; the trivia is then the last
// pass's and its places may differ from the written text.
struct SettledTrivia {
    Trivia trivia;
    bool settled = true;
    std::size_t writer_calls = 0;
};

inline constexpr std::string_view kUnsettledTriviaMessage =
    "kept comments and blank lines did not settle: some may stand elsewhere in the written text";

// A notation note for a settling that did not settle.
WriteNote unsettled_trivia_note();

SettledTrivia settle_trivia(const TriviaWriter& writer, const std::vector<StatementSpan>& keys, Trivia trivia);

void reanchor_trivia(const TextDocument& written, const std::vector<StatementSpan>& keys, Trivia& trivia);
// The same, with the index of the text's keyed lines built once.
void reanchor_trivia(const TextDocument& written, const KeyedLineIndex& index, Trivia& trivia);
void collect_written_keys(const std::vector<Statement>& list, WrittenFacts& facts);
void collect_sibling_pairs(const std::vector<Statement>& list, WrittenFacts& facts);
WrittenFacts collect_written_facts(const TextDocument& written);
KeyedLineIndex build_keyed_line_index(const std::vector<StatementSpan>& keys);

std::optional<std::string> next_written_sibling(const KeyedLineIndex& index, std::string_view key,
                                                const std::unordered_set<std::string, hash_key, key_equal>& written);
std::vector<TriviaEntry> reanchor_orphans(std::vector<TriviaEntry> entries,
                                          const std::unordered_set<std::string, hash_key, key_equal>& written,
                                          const KeyedLineIndex& index);
std::vector<TriviaEntry> prune_blank_lines(std::vector<TriviaEntry> entries, const WrittenFacts& facts);

}  // namespace diagram::text
