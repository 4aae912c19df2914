/*
 * Reduces one column to a one-dimensional problem: nodes and child domains become items with a
 * rank, a centre and a size across the flow, which is y in a horizontal scene and x otherwise. The
 * enclosing domain supplies the limits, and edges point from the lower to the higher rank. The
 * model must be indexed beforehand, as its input is read without a null check.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "lumaret/layout/column_refit/column_refit_entry.hpp"

namespace lumaret::layout {

std::string domainItemId(const std::string& domain) {
    // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
    // the d of domain is one. The prefix sets a domain's item id apart from a plain node id.
    std::string id = "\x1e" "domain:";
    id += domain;
    return id;
}

column_refit::ColumnRefitInput buildColumnProblem(const ColumnModel& model, const ColumnKey& column) {
    const bool horizontal = model.isHorizontal();
    column_refit::ColumnRefitInput problem;
    problem.nodeSpacing = model.input->nodesep;
    problem.edgeSpacing = 20.0;
    // The column stays unbounded unless its own domain is found below.
    problem.lowerLimit = -std::numeric_limits<double>::infinity();
    problem.upperLimit = std::numeric_limits<double>::infinity();

    for (const ColumnNode* node : model.nodesInColumn(column)) {
        const float start = horizontal ? node->y : node->x;
        const float size = horizontal ? node->height : node->width;
        problem.nodes.push_back({node->id, node->rank, start + 0.5 * size, size, node->moved});
    }
    for (const ColumnDomain* domain : model.domainsInColumn(column)) {
        const double start = horizontal ? domain->y0 : domain->x0;
        const double size = static_cast<double>(horizontal ? domain->y1 : domain->x1) - start;
        problem.nodes.push_back(
            {domainItemId(domain->id), domain->rank, start + 0.5 * size, size, model.domainHasMovedNode(domain->id)});
    }
    if (const ColumnDomain* own = model.findDomain(column.domain)) {
        problem.lowerLimit = horizontal ? own->y0 : own->x0;
        problem.upperLimit = horizontal ? own->y1 : own->x1;
    }

    for (const ColumnEdge* edge : model.edgesById()) {
        const ColumnNode* v = model.findNode(edge->v);
        const ColumnNode* w = model.findNode(edge->w);
        // An edge inside one rank has no lower and higher end, so it gets no entry.
        if (v == nullptr || w == nullptr || v->rank == w->rank) continue;
        const auto inColumn = [&](const ColumnNode* n) {
            return n->domain == column.domain && n->component == column.component;
        };
        if (!inColumn(v) || !inColumn(w)) continue;

        column_refit::RefitEdge out;
        out.key = edge->id;
        const bool upward = w->rank < v->rank;
        out.from = upward ? w->id : v->id;
        out.to = upward ? v->id : w->id;
        // A label counts when both its sizes are positive: one 40 wide and 16 high spans 26 in a
        // horizontal scene and 50 in a vertical one.
        if (edge->labelWidth > 0 && edge->labelHeight > 0)
            out.labelSpan = static_cast<double>(horizontal ? edge->labelHeight : edge->labelWidth) + 10.0;
        if (const auto route = model.input->routes.find(edge->id); route != model.input->routes.end()) {
            for (const glm::vec2& point : route->second) out.coordinates.push_back(horizontal ? point.y : point.x);
            // Flipped together with the ends, so that the coordinates stay in order from from to
            // to.
            if (upward) std::reverse(out.coordinates.begin(), out.coordinates.end());
        }
        problem.edges.push_back(std::move(out));
    }
    return problem;
}

column_refit::ColumnRefitInput buildColumnProblemFor(const ColumnRefitInput& input, const std::string& domain,
                                                     std::int32_t component) {
    ColumnModel model;
    buildSceneIndex(model, input);
    return buildColumnProblem(model, ColumnKey{domain, component});
}

}  // namespace lumaret::layout
