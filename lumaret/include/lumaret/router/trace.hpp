#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "lumaret/router/records.hpp"

// The optional trace of one routing call: numbered events that a caller's
// sink receives in order. Without a sink nothing is built or counted.
namespace lumaret::router {

// Why an edge was dropped.
enum class DropCause : std::uint32_t {
    no_tips = 0,  // the report kind is unseated, no_tips or tips_coincide
    no_route = 1,
    scene_rejected = 2,
    search_capped = 3,
    route_rejected = 4,  // also: left without a seat by the settling pass
    request_rejected = 5,
    config_rejected = 6,
};

// The drop cause of an edge whose report has this kind.
DropCause drop_cause_of(RouteKind kind);

struct RequestEvent {  // tag 0
    std::uint64_t request_fingerprint = 0;
    std::uint32_t node_count = 0;
    std::uint32_t edges_to_route = 0;
    std::uint64_t expansion_budget = 0;

    bool operator==(const RequestEvent&) const = default;
};

struct SceneValidatedEvent {  // tag 1
    std::uint32_t duplicate_count = 0;
    std::uint32_t dangling_count = 0;
    std::uint32_t invalid_count = 0;
    std::uint32_t rejected = 0;

    bool operator==(const SceneValidatedEvent&) const = default;
};

struct SelectionEvent {  // tag 2
    std::uint32_t trace_tag_a = 0;
    std::uint32_t trace_tag_b = 0;
    std::uint32_t selection_length = 0;
    std::uint32_t scene_edges = 0;

    bool operator==(const SelectionEvent&) const = default;
};

// The search that proposed a candidate route.
enum class Candidate : std::uint32_t { ladder = 0, shot = 1, astar = 2 };

struct CandidateMeasuredEvent {  // tag 3
    std::uint64_t candidate = 0;
    std::uint32_t edge = 0;
    Candidate code = Candidate::ladder;
    std::uint64_t length = 0;  // sum of |dx| + |dy|, rounded

    bool operator==(const CandidateMeasuredEvent&) const = default;
};

struct CandidateRejectedEvent {  // tag 4
    std::uint64_t candidate = 0;
    std::uint32_t edge = 0;

    bool operator==(const CandidateRejectedEvent&) const = default;
};

struct SearchFinishedEvent {  // tag 5
    std::uint32_t edge = 0;
    std::uint64_t astar_expansions = 0;
    std::uint64_t ladder_shapes = 0;
    std::uint8_t capped = 0;

    bool operator==(const SearchFinishedEvent&) const = default;
};

struct EdgeDroppedEvent {  // tag 6
    std::uint32_t edge = 0;
    DropCause cause = DropCause::no_tips;

    bool operator==(const EdgeDroppedEvent&) const = default;
};

struct RoutePublishedEvent {  // tag 7
    std::uint32_t edge = 0;
    std::uint64_t route_fingerprint = 0;

    bool operator==(const RoutePublishedEvent&) const = default;
};

// Named counters, ordered by key byte-wise.
struct RouterStats {  // tag 8
    std::map<std::string, std::uint64_t> counters;
    std::uint64_t astar_expansions = 0;

    bool operator==(const RouterStats&) const = default;
};

// Inserts the key or overwrites its value.
void set_stat(RouterStats& stats, const std::string& key, std::uint64_t value);

inline constexpr std::uint8_t kEmptyEventTag = 255;

struct TraceEvent {
    std::variant<std::monostate, RequestEvent, SceneValidatedEvent, SelectionEvent, CandidateMeasuredEvent,
                 CandidateRejectedEvent, SearchFinishedEvent, EdgeDroppedEvent, RoutePublishedEvent, RouterStats>
        payload;

    // 0 to 8 by payload; 255 for an empty event.
    std::uint8_t tag() const;

    bool operator==(const TraceEvent&) const = default;
};

struct TraceRecord {
    std::string label;
    std::uint64_t scene_fingerprint = 0;
    std::uint64_t config_fingerprint = 0;
    RouteMode mode = RouteMode::Partial;
    std::uint64_t sequence = 0;  // 0, 1, 2 ... within one call
    TraceEvent event;
};

// Owned by the caller; called on the routing thread, once per event, in
// order. An exception it throws leaves the routing call.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void on_event(const TraceRecord& record) = 0;
};

struct RouteTrace {
    TraceSink* sink = nullptr;  // null: inactive
    std::string label;
    std::uint64_t scene_fingerprint = 0;
    std::uint64_t config_fingerprint = 0;
    RouteMode mode = RouteMode::Partial;
    std::uint64_t sequence = 0;

    bool active() const { return sink != nullptr; }
    // Sends the event with the next sequence number; does nothing, and
    // counts nothing, when inactive.
    void emit(TraceEvent event);
};

}  // namespace lumaret::router
