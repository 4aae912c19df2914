#include "layout/graphviz/graphviz_runner.hpp"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <unordered_map>

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <graphviz/types.h>

namespace layout {

namespace {

struct GraphvizRuntime {
    GVC_t* context = nullptr;
    std::mutex lock;
};

// Graphviz reports through this instead of standard error; nothing of it
// reaches the user, a failed step is seen in its result.
int swallow_graphviz_message(char*) { return 0; }

GraphvizRuntime& graphviz_runtime() {
    // Never destroyed: a thread still running at exit keeps a valid lock.
    static GraphvizRuntime* runtime = [] {
        auto* state = new GraphvizRuntime;
        agseterrf(swallow_graphviz_message);
        state->context = gvContext();
        std::atexit([] {
            // Only under the lock; a run still going (or Graphviz itself
            // calling exit inside one) keeps the context.
            GraphvizRuntime& rt = graphviz_runtime();
            std::unique_lock<std::mutex> hold(rt.lock, std::try_to_lock);
            if (!hold.owns_lock()) return;
            if (rt.context) gvFreeContext(rt.context);
            rt.context = nullptr;
        });
        return state;
    }();
    return *runtime;
}

// Object names of one graph: named objects get even ids, anonymous ones odd.
struct GraphvizNameTable {
    std::unordered_map<std::string, IDTYPE> ids;
    std::deque<std::string> names;
    IDTYPE next_anonymous = 1;
};

void* names_open(Agraph_t*, Agdisc_t*) { return new GraphvizNameTable; }

long names_map(void* state, int, char* name, IDTYPE* id, int create) {
    auto* table = static_cast<GraphvizNameTable*>(state);
    if (!name) {
        *id = table->next_anonymous;
        table->next_anonymous += 2;
        return 1;
    }
    const auto found = table->ids.find(name);
    if (found != table->ids.end()) {
        *id = found->second;
        return 1;
    }
    if (!create) return 0;
    table->names.emplace_back(name);
    *id = static_cast<IDTYPE>(table->names.size()) * 2;
    table->ids.emplace(table->names.back(), *id);
    return 1;
}

long names_alloc(void*, int, IDTYPE) { return 0; }

void names_free(void*, int, IDTYPE) {}

char* names_print(void* state, int, IDTYPE id) {
    auto* table = static_cast<GraphvizNameTable*>(state);
    if (id % 2 != 0 || id == 0 || id / 2 > table->names.size()) return nullptr;
    return table->names[id / 2 - 1].data();
}

void names_close(void* state) { delete static_cast<GraphvizNameTable*>(state); }

struct DotChannel {
    std::string_view text;
    std::size_t position = 0;
};

// At most size bytes, up to and with the first line feed.
int read_dot_line(void* chan, char* buffer, int size) {
    auto* channel = static_cast<DotChannel*>(chan);
    std::size_t taken = 0;
    while (taken < static_cast<std::size_t>(size) && channel->position < channel->text.size()) {
        const char c = channel->text[channel->position++];
        buffer[taken++] = c;
        if (c == '\n') break;
    }
    return static_cast<int>(taken);
}

// dot grows a rank's node list when it places the label of an edge whose
// ends share a rank (and when it places leaves), but keeps the old list as
// the one to free: freeing the layout then frees that list twice. The list
// in use is the one to free.
void mend_rank_lists(Agraph_t* graph) {
    if (!GD_rank(graph)) return;
    for (int r = GD_minrank(graph); r <= GD_maxrank(graph); ++r) {
        rank_t& rank = GD_rank(graph)[r];
        if (rank.av != rank.v) rank.av = rank.v;
    }
}

}  // namespace

GraphvizRunResult NativeGraphvizRunner::run(std::string_view dot, GraphvizProgram program) {
    GraphvizRuntime& runtime = graphviz_runtime();
    std::lock_guard<std::mutex> hold(runtime.lock);
    if (!runtime.context) return {};

    Agiddisc_t id_disc = AgIdDisc;
    id_disc.open = names_open;
    id_disc.map = names_map;
    id_disc.alloc = names_alloc;
    id_disc.free = names_free;
    id_disc.print = names_print;
    id_disc.close = names_close;
    Agiodisc_t io_disc = AgIoDisc;
    io_disc.afread = read_dot_line;
    Agdisc_t disc{AgDefaultDisc.mem, &id_disc, &io_disc};

    DotChannel channel{dot, 0};
    Agraph_t* graph = agread(&channel, &disc);
    if (!graph) return {};
    const char* engine = program == GraphvizProgram::nop2 ? "nop2" : "dot";
    if (gvLayout(runtime.context, graph, engine) != 0) {
        agclose(graph);
        return {};
    }
    char* buffer = nullptr;
    unsigned int length = 0;
    GraphvizRunResult result;
    if (gvRenderData(runtime.context, graph, "json", &buffer, &length) == 0 && buffer && length != 0) {
        result.status = 200;
        result.body.assign(buffer, length);
    }
    if (buffer) gvFreeRenderData(buffer);
    if (program != GraphvizProgram::nop2) mend_rank_lists(graph);
    gvFreeLayout(runtime.context, graph);
    agclose(graph);
    return result;
}

}  // namespace layout
