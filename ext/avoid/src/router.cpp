/*
 * Keeps shapes, their connection pins and connectors, and works out orthogonal routes for the
 * connectors in transactions. Edits only record what changed; processTransaction then validates
 * the scene, marks the connectors whose routes may be affected, builds a grid, routes the marked
 * ones in turn and nudges all routes apart. Each connector holds its searched route in raw_ and
 * the nudged one in display_, and later transactions start from raw_. The router owns the shapes
 * and connectors registered with it, and a shape owns its pins.
 */
#include <avoid/router.h>

#include "engine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Avoid {

namespace detail {

// Held by the router across transactions; the grid is built anew in each one.
struct Workspace {
    Grid grid;
    Search search;
};

}  // namespace detail

namespace {

bool finitePoint(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::string idText(unsigned int id) {
    return std::to_string(id);
}

}  // namespace

// ---------------------------------------------------------------- pins

ShapeConnectionPin::ShapeConnectionPin(ShapeRef* shape, unsigned int classId, double xOffset, double yOffset,
                                       bool proportional, double insideOffset, ConnDirFlags visDirs)
    : shape_(shape),
      classId_(classId),
      xOffset_(xOffset),
      yOffset_(yOffset),
      proportional_(proportional),
      insideOffset_(insideOffset),
      visDirs_(visDirs & ConnDirAll) {
    if (shape == nullptr) throw Error("connection pin without a shape");
    if (classId == 0) throw Error("connection pin class 0 is reserved");
    // The shape keeps this pointer and deletes it in its destructor, so a pin must be created with
    // new. Only the shape's id is noted as changed, not its outline: a new pin concerns the
    // connectors attached to the shape, not those passing by.
    shape->pins_.push_back(this);
    Router* router = shape->router_;
    router->changedShapes_.insert(shape->id_);
    router->pending_ = true;
}

Point ShapeConnectionPin::position() const {
    const Box box = shape_->polygon_.offsetBoundingBox(0);
    Point p;
    // Proportional offsets are fractions of the box: 0.25 on a box from 10 to 50 gives 20.
    // Otherwise they are distances from the low side, with ATTACH_POS_MAX_OFFSET standing for the
    // high side.
    if (proportional_) {
        p.x = box.min.x + xOffset_ * box.width();
        p.y = box.min.y + yOffset_ * box.height();
    } else {
        p.x = xOffset_ == ATTACH_POS_MAX_OFFSET ? box.max.x : box.min.x + xOffset_;
        p.y = yOffset_ == ATTACH_POS_MAX_OFFSET ? box.max.y : box.min.y + yOffset_;
    }
    // Shifts the pin inwards only on an axis where it sits exactly on a side; a pin halfway along
    // the top moves down but not sideways.
    if (insideOffset_ != 0) {
        if (p.x == box.min.x)
            p.x += insideOffset_;
        else if (p.x == box.max.x)
            p.x -= insideOffset_;
        if (p.y == box.min.y)
            p.y += insideOffset_;
        else if (p.y == box.max.y)
            p.y -= insideOffset_;
    }
    return p;
}

ConnDirFlags ShapeConnectionPin::directions() const {
    // Explicit directions win. Otherwise they follow from the sides the pin touches, so one at the
    // top left corner may leave left and up. The place is worked out here without insideOffset_,
    // as a pin already shifted inwards would touch no side.
    if (visDirs_ != ConnDirNone) return visDirs_;
    const Box box = shape_->polygon_.offsetBoundingBox(0);
    Point p;
    if (proportional_) {
        p.x = box.min.x + xOffset_ * box.width();
        p.y = box.min.y + yOffset_ * box.height();
    } else {
        p.x = xOffset_ == ATTACH_POS_MAX_OFFSET ? box.max.x : box.min.x + xOffset_;
        p.y = yOffset_ == ATTACH_POS_MAX_OFFSET ? box.max.y : box.min.y + yOffset_;
    }
    ConnDirFlags dirs = ConnDirNone;
    if (p.x <= box.min.x) dirs |= ConnDirLeft;
    if (p.x >= box.max.x) dirs |= ConnDirRight;
    if (p.y <= box.min.y) dirs |= ConnDirUp;
    if (p.y >= box.max.y) dirs |= ConnDirDown;
    // A zero-size box puts the pin on every side at once.
    if (dirs == ConnDirNone || dirs == ConnDirAll) dirs = ConnDirAll;
    return dirs;
}

// ---------------------------------------------------------------- shapes

ShapeRef::ShapeRef(Router* router, const Polygon& polygon, unsigned int id)
    : router_(router), id_(0), polygon_(polygon) {
    if (router == nullptr) throw Error("shape without a router");
    // claimId throws on an id in use, so it runs before the shape is entered in the router's map.
    // From then on the router deletes the shape, which must therefore come from new.
    id_ = router->claimId(id);
    router->shapes_[id_] = this;
    // Noting the outline makes connectors that pass through the new shape's place be routed again.
    router->noteShapeChange(id_, polygon_);
}

ShapeRef::~ShapeRef() {
    // Does not take the shape out of the router's map; deleteShape does that before it deletes.
    for (ShapeConnectionPin* pin : pins_) delete pin;
}

// ---------------------------------------------------------------- ends and connectors

ConnEnd::ConnEnd(const Point& point, ConnDirFlags directions)
    : kind_(Kind::Point), point_(point), dirs_(directions & ConnDirAll) {
    // No direction at all would leave the end without a way out, so it means every direction.
    if (dirs_ == ConnDirNone) dirs_ = ConnDirAll;
}

ConnEnd::ConnEnd(ShapeRef* shape, unsigned int pinClass) : kind_(Kind::ShapePin), pinClass_(pinClass) {
    if (shape == nullptr) throw Error("connector end on a null shape");
    // Keeps the id and the router rather than the pointer, so that validate can tell later that
    // the shape was deleted or belongs elsewhere. The pin class is not checked until then, so pins
    // may be added after the end is made.
    shapeId_ = shape->id();
    shapeRouter_ = shape->router();
}

ConnRef::ConnRef(Router* router, const ConnEnd& source, const ConnEnd& target, unsigned int id)
    : router_(router), id_(0), src_(source), dst_(target) {
    if (router == nullptr) throw Error("connector without a router");
    id_ = router->claimId(id);
    router->connectors_[id_] = this;
    // No dirty mark is needed, as markDirty also picks connectors whose raw_ is empty.
    router->pending_ = true;
}

void ConnRef::setSourceEndpoint(const ConnEnd& end) {
    // The end is taken as given; a wrong one makes the next processTransaction throw.
    src_ = end;
    dirty_ = true;
    router_->pending_ = true;
}

void ConnRef::setDestEndpoint(const ConnEnd& end) {
    dst_ = end;
    dirty_ = true;
    router_->pending_ = true;
}

// ---------------------------------------------------------------- router

Router::Router(unsigned int flags) : work_(std::make_unique<detail::Workspace>()) {
    // Exactly the orthogonal flag is accepted: leaving it out or adding another bit throws.
    if (!(flags & OrthogonalRouting) || (flags & ~static_cast<unsigned int>(OrthogonalRouting)))
        throw Error("only orthogonal routing is supported (flags " + std::to_string(flags) + ")");
    // Parameters without a default below stay at 0.
    std::fill(std::begin(params_), std::end(params_), 0.0);
    params_[segmentPenalty] = 10;
    params_[idealNudgingDistance] = 4;
}

Router::~Router() {
    // Deletes everything still registered, so pointers to shapes, pins and connectors held by
    // callers end with the router.
    for (auto& [id, conn] : connectors_) delete conn;
    for (auto& [id, shape] : shapes_) delete shape;
}

void Router::setRoutingParameter(RoutingParameter parameter, double value) {
    if (static_cast<unsigned int>(parameter) >= kRoutingParameterCount)
        throw Error("unknown routing parameter " + std::to_string(static_cast<unsigned int>(parameter)));
    if (!std::isfinite(value) || value < 0)
        throw Error("routing parameter " + std::to_string(static_cast<unsigned int>(parameter)) +
                    " must be finite and not negative");
    // Setting the same value again does not cause any routing.
    if (params_[parameter] == value) return;
    params_[parameter] = value;
    // Every parameter leads to a full rerouting, the nudging distance too, because route also
    // passes it to straightenJogs.
    allDirty_ = true;
}

double Router::routingParameter(RoutingParameter parameter) const {
    if (static_cast<unsigned int>(parameter) >= kRoutingParameterCount)
        throw Error("unknown routing parameter " + std::to_string(static_cast<unsigned int>(parameter)));
    return params_[parameter];
}

void Router::setRoutingOption(RoutingOption option, bool value) {
    bool* slot = nullptr;
    if (option == nudgeOrthogonalSegmentsConnectedToShapes)
        slot = &nudgeAtShapes_;
    else if (option == nudgeOrthogonalTouchingColinearSegments)
        slot = &nudgeTouching_;
    else
        throw Error("unknown routing option " + std::to_string(static_cast<unsigned int>(option)));
    // A changed option leaves the connectors unmarked: their raw_ routes stay, and the nudging
    // that ends each transaction picks up the new setting.
    if (*slot == value) return;
    *slot = value;
    pending_ = true;  // only nudging changes
}

bool Router::routingOption(RoutingOption option) const {
    if (option == nudgeOrthogonalSegmentsConnectedToShapes) return nudgeAtShapes_;
    if (option == nudgeOrthogonalTouchingColinearSegments) return nudgeTouching_;
    throw Error("unknown routing option " + std::to_string(static_cast<unsigned int>(option)));
}

// Shapes and connectors share one set of ids, and 0 asks for the next free one. The id is only
// chosen here; the caller enters it in the map.
unsigned int Router::claimId(unsigned int requested) {
    if (requested != 0) {
        if (shapes_.count(requested) || connectors_.count(requested))
            throw Error("object id " + idText(requested) + " is already in use");
        // Keeps automatic ids above requested ones: asking for 7 while nextId_ is 3 makes it 8.
        // For the largest unsigned value the sum wraps to 0, and max then leaves nextId_ alone.
        nextId_ = std::max(nextId_, requested + 1);
        return requested;
    }
    while (shapes_.count(nextId_) || connectors_.count(nextId_)) ++nextId_;
    return nextId_++;
}

// The two records serve different connectors in markDirty: the id finds those attached to the
// shape, the outline those that run through its place.
void Router::noteShapeChange(unsigned int shapeId, const Polygon& polygon) {
    changedShapes_.insert(shapeId);
    changedPolygons_.push_back(polygon);
    pending_ = true;
}

ShapeRef* Router::ownShape(ShapeRef* shape, const char* what) const {
    if (shape == nullptr) throw Error(std::string(what) + ": null shape");
    // Reads the id from the object, so the pointer must be to a live shape. Comparing the pointers
    // as well catches a shape of another router that has the same id.
    auto it = shapes_.find(shape->id());
    if (it == shapes_.end() || it->second != shape)
        throw Error(std::string(what) + ": shape is not part of this router");
    return shape;
}

ConnRef* Router::ownConnector(ConnRef* connector, const char* what) const {
    if (connector == nullptr) throw Error(std::string(what) + ": null connector");
    auto it = connectors_.find(connector->id());
    if (it == connectors_.end() || it->second != connector)
        throw Error(std::string(what) + ": connector is not part of this router");
    return connector;
}

void Router::moveShape(ShapeRef* shape, const Polygon& newPolygon) {
    ownShape(shape, "moveShape");
    // The old outline must be noted before it is overwritten. Both places count: routes near the
    // old one may now find a better way, and routes through the new one are blocked.
    noteShapeChange(shape->id_, shape->polygon_);
    shape->polygon_ = newPolygon;
    changedPolygons_.push_back(newPolygon);
}

void Router::moveShape(ShapeRef* shape, double dx, double dy) {
    ownShape(shape, "moveShape");
    // Works on a copy, so that the other overload still finds the old outline in the shape.
    Polygon moved = shape->polygon_;
    for (Point& p : moved.ps) {
        p.x += dx;
        p.y += dy;
    }
    moveShape(shape, moved);
}

void Router::deleteShape(ShapeRef* shape) {
    ownShape(shape, "deleteShape");
    // The order matters: noting and erasing both read the shape, so the delete comes last.
    // Connectors attached to it stay, and must be given another end or be deleted before the next
    // transaction, or validate throws.
    noteShapeChange(shape->id_, shape->polygon_);
    shapes_.erase(shape->id_);
    delete shape;
}

void Router::deleteConnector(ConnRef* connector) {
    ownConnector(connector, "deleteConnector");
    connectors_.erase(connector->id_);
    delete connector;
    // The remaining connectors are not marked; they only need nudging again with one route fewer.
    pending_ = true;
}

// Runs before a transaction changes anything, so after a throw the pending edits are still
// recorded and the next call checks again. Later steps count on what it ensures: every shape has
// points, every shape named by an end exists, and at least one pin has the class asked for.
void Router::validate() const {
    for (const auto& [id, shape] : shapes_) {
        if (shape->polygon_.empty()) throw Error("shape " + idText(id) + " has no points");
        for (const Point& p : shape->polygon_.ps) {
            if (!finitePoint(p)) throw Error("shape " + idText(id) + " has a non-finite coordinate");
        }
        for (const ShapeConnectionPin* pin : shape->pins_) {
            // insideOffset_ needs its own check, because position() uses it only for a pin on a
            // side and would hide a bad value otherwise.
            if (!finitePoint(pin->position()) || !std::isfinite(pin->insideOffset_))
                throw Error("a connection pin of shape " + idText(id) + " has a non-finite offset");
        }
    }
    for (const auto& [id, conn] : connectors_) {
        for (int e = 0; e < 2; ++e) {
            const ConnEnd& end = e == 0 ? conn->src_ : conn->dst_;
            const char* which = e == 0 ? "source" : "target";
            // Named only when something is wrong: validation runs on every transaction.
            const auto who = [&, connector = id] { return "connector " + idText(connector) + " " + which; };
            switch (end.kind()) {
                case ConnEnd::Kind::Unset:
                    throw Error(who() + " end is not set");
                case ConnEnd::Kind::Point:
                    if (!finitePoint(end.point())) throw Error(who() + " point is not finite");
                    break;
                case ConnEnd::Kind::ShapePin: {
                    // Checked before the id, since another router's shape may have the same id as
                    // one here.
                    if (end.shapeRouter_ != this) throw Error(who() + " refers to a shape of another router");
                    auto it = shapes_.find(end.shapeId());
                    if (it == shapes_.end())
                        throw Error(who() + " refers to shape " + idText(end.shapeId()) +
                                    ", which was deleted");
                    const auto& pins = it->second->pins_;
                    const bool has = std::any_of(pins.begin(), pins.end(), [&](const ShapeConnectionPin* p) {
                        return p->classId_ == end.pinClass();
                    });
                    if (!has)
                        throw Error(who() + " asks for pin class " + idText(end.pinClass()) + ", which shape " +
                                    idText(end.shapeId()) + " does not have");
                    break;
                }
            }
        }
    }
}

namespace {

using detail::Obstacle;
using detail::Terminal;

// Exact search expansions shared out among the connectors routed in one transaction.
constexpr std::size_t kExactExpansionsPerTransaction = 32768;

// One end's choices for a search. pins and slots run in parallel, and a terminal's pin is an index
// into both.
struct EndSide {
    std::vector<Terminal> terminals;
    std::vector<const ShapeConnectionPin*> pins;  // candidate pins, by terminal pin index
    std::vector<std::size_t> slots;               // where each pin's escapes are kept
};

// A pin's place and its ways out to the main grid, worked out once per transaction.
struct PinEscapes {
    Point at;
    ConnDirFlags dirs = ConnDirNone;
    // By direction index; an entry counts only where dirs has that direction's flag.
    Terminal way[4];
};

}  // namespace

// One transaction's state, shared by its steps.
struct Router::Transaction {
    Router& router;
    double buffer;
    detail::Grid& grid;
    // The shapes' bounding boxes grown by the buffer, one for each shape and in the same order as
    // the router's map.
    std::vector<Obstacle> obstacles{};
    std::vector<ConnRef*> order{};  // every connector, in id order
    detail::Costs costs{};
    // Exclusive pins already taken by connectors that keep their routes or were routed.
    std::set<const ShapeConnectionPin*> taken{};
    // Every shape in id order with where its pins' escapes start, and the escapes over `grid`
    // of every pin, shape by shape and in each shape's pin order.
    std::vector<unsigned int> shapeIds{};
    std::vector<const ShapeRef*> shapeList{};
    std::vector<std::size_t> firstEscape{};
    std::vector<PinEscapes> escapes{};
    std::unique_ptr<detail::Grid> loose{};  // built when some end is walled in
    // The same boxes without the buffer, filled together with the loose grid.
    std::vector<Obstacle> tight{};
    EndSide srcSide{}, dstSide{};  // the connector being routed, kept to reuse their buffers

    void collectObstacles();
    void markDirty();
    void buildGrid();
    void reserveKeptPins();
    void routeDirty();
    void route(ConnRef* conn);
    void endSide(const ConnEnd& end, const detail::Grid& over, const std::vector<Obstacle>& blocks,
                 EndSide& side) const;
    void takePin(const ShapeConnectionPin* pin) {
        if (pin != nullptr && pin->exclusive_) taken.insert(pin);
    }
    void buildLooseGrid();
    void nudge();
};

bool Router::processTransaction() {
    // Returns false when nothing was edited since the last completed transaction.
    if (!pending_ && !allDirty_) return false;
    validate();

    // The steps depend on each other: the grid needs the obstacles and the dirty marks, since kept
    // routes add lines to it, and the kept connectors must claim their pins before any other
    // connector is routed.
    Transaction t{*this, params_[shapeBufferDistance], work_->grid};
    t.collectObstacles();
    t.markDirty();
    t.buildGrid();
    t.costs.segment = params_[segmentPenalty];
    t.costs.crossing = params_[crossingPenalty];
    t.costs.shared = params_[fixedSharedPathPenalty];
    t.reserveKeptPins();
    t.routeDirty();
    t.nudge();

    // Cleared only after all steps are done, so a throw on the way leaves the changes recorded for
    // the next call.
    pending_ = false;
    allDirty_ = false;
    changedShapes_.clear();
    changedPolygons_.clear();
    return true;
}

void Router::Transaction::collectObstacles() {
    obstacles.reserve(router.shapes_.size());
    for (const auto& [id, shape] : router.shapes_) {
        const Box b = shape->polygon_.offsetBoundingBox(buffer);
        obstacles.push_back({b.min.x, b.min.y, b.max.x, b.max.y, id, buffer});
    }
}

// Which connectors are routed again.
void Router::Transaction::markDirty() {
    std::vector<Box> changedBoxes;
    for (const Polygon& p : router.changedPolygons_) {
        // An outline that was replaced before this transaction was never seen by validate, so it
        // may be empty or not finite; such a one is left out.
        bool finite = !p.empty();
        for (const Point& q : p.ps) finite = finite && finitePoint(q);
        if (finite) changedBoxes.push_back(p.offsetBoundingBox(buffer));
    }
    for (const auto& [id, conn] : router.connectors_) {
        order.push_back(conn);
        // An empty raw_ means the connector has not been routed yet.
        if (router.allDirty_ || conn->raw_.empty()) conn->dirty_ = true;
        if (conn->dirty_) continue;
        for (const ConnEnd* end : {&conn->src_, &conn->dst_}) {
            // Changes to an attached shape count even when the route does not touch its outline,
            // for instance a new pin.
            if (end->kind() == ConnEnd::Kind::ShapePin && router.changedShapes_.count(end->shapeId()))
                conn->dirty_ = true;
        }
        // Both the searched route and the nudged one: nudging starts again from the first.
        for (const std::vector<Point>* route : {&conn->raw_, &conn->display_.ps}) {
            // Stops at the first hit. A route of a single point has no segment and is not marked
            // here.
            for (std::size_t k = 0; !conn->dirty_ && k + 1 < route->size(); ++k) {
                for (const Box& b : changedBoxes) {
                    if (detail::segmentMeets((*route)[k], (*route)[k + 1], b)) {
                        conn->dirty_ = true;
                        break;
                    }
                }
            }
        }
    }
}

// Grid lines: obstacle sides (added by the grid), pins, free ends, kept routes; then the
// vertices that escapes and kept routes need, and the kept routes' use of the grid.
void Router::Transaction::buildGrid() {
    std::vector<double> xs, ys;
    std::size_t pinCount = 0;
    std::size_t k = 0;  // obstacles are in the order of the shapes
    for (const auto& [id, shape] : router.shapes_) {
        const Obstacle& own = obstacles[k++];
        for (const ShapeConnectionPin* pin : shape->pins_) {
            const Point p = pin->position();
            const ConnDirFlags dirs = pin->directions();
            // A pin within its own grown box needs a line only along the ways it leaves: one
            // leaving right adds its y but not its x. On the border or outside, both are added.
            const bool inside = own.containsOpen(p);
            if (!inside || (dirs & (ConnDirLeft | ConnDirRight))) ys.push_back(p.y);
            if (!inside || (dirs & (ConnDirUp | ConnDirDown))) xs.push_back(p.x);
        }
        pinCount += shape->pins_.size();
    }
    for (ConnRef* conn : order) {
        for (const ConnEnd* end : {&conn->src_, &conn->dst_}) {
            if (end->kind() == ConnEnd::Kind::Point) {
                // A free end adds both of its coordinates, whatever directions it allows.
                xs.push_back(end->point().x);
                ys.push_back(end->point().y);
            }
        }
        if (conn->dirty_) continue;
        // Only the bends are added; the route's two ends are covered by the pins and free ends.
        for (std::size_t k = 1; k + 1 < conn->raw_.size(); ++k) {
            xs.push_back(conn->raw_[k].x);
            ys.push_back(conn->raw_[k].y);
        }
    }
    grid.build(obstacles, std::move(xs), std::move(ys), 2 * buffer + 20);
    std::vector<Point> generators;
    // For free ends, which belong to no shape and so pass 0 as the owner.
    const auto addEscapes = [&](const Point& p, ConnDirFlags dirs, unsigned int own) {
        for (int d = 0; d < 4; ++d) {
            Terminal t;
            if ((dirs & detail::dirFlag(d)) && detail::escapeTerminal(grid, obstacles, p, d, t, own))
                generators.push_back(t.node);
        }
    };
    escapes.reserve(pinCount);
    shapeIds.reserve(router.shapes_.size());
    shapeList.reserve(router.shapes_.size());
    firstEscape.reserve(router.shapes_.size());
    for (const auto& [id, shape] : router.shapes_) {
        shapeIds.push_back(id);
        shapeList.push_back(shape);
        // Pin k of shape number s is found at escapes[firstEscape[s] + k]. Shapes with 2, 0 and 3
        // pins start at 0, 2 and 2.
        firstEscape.push_back(escapes.size());
        for (const ShapeConnectionPin* pin : shape->pins_) {
            PinEscapes& e = escapes.emplace_back();
            e.at = pin->position();
            e.dirs = pin->directions();
            for (int d = 0; d < 4; ++d) {
                // The result stays in way[d] for endSide to reuse, which saves working it out for
                // each connector attached to the pin.
                if ((e.dirs & detail::dirFlag(d)) && detail::escapeTerminal(grid, obstacles, e.at, d, e.way[d], id))
                    generators.push_back(e.way[d].node);
            }
        }
    }
    for (ConnRef* conn : order) {
        for (const ConnEnd* end : {&conn->src_, &conn->dst_}) {
            if (end->kind() == ConnEnd::Kind::Point) addEscapes(end->point(), end->directions(), 0);
        }
        if (conn->dirty_) continue;
        for (std::size_t k = 1; k + 1 < conn->raw_.size(); ++k) generators.push_back(conn->raw_[k]);
    }
    // Must come before addRoute, so that the bends of the kept routes are among the vertices when
    // their use of the grid is entered.
    grid.keepVisible(obstacles, generators);
    for (ConnRef* conn : order) {
        // Marked connectors are entered by route instead, once each has its new route.
        if (!conn->dirty_) grid.addRoute(conn->raw_);
    }
}

void Router::Transaction::reserveKeptPins() {
    const auto pinAt = [&](unsigned int shapeId, const Point& p) -> const ShapeConnectionPin* {
        auto it = router.shapes_.find(shapeId);
        if (it == router.shapes_.end()) return nullptr;
        for (const ShapeConnectionPin* pin : it->second->pins_) {
            // The pin is found again by exact position. That works because a connector whose shape
            // changed has been marked and is skipped here. If several pins share the place, the
            // first in the shape's list counts.
            if (pin->position() == p) return pin;
        }
        return nullptr;
    };
    for (ConnRef* conn : order) {
        if (conn->dirty_ || conn->raw_.empty()) continue;
        // A shape id of 0 means that this end of the route was a free point.
        if (conn->rawSrcShape_) takePin(pinAt(conn->rawSrcShape_, conn->raw_.front()));
        if (conn->rawDstShape_) takePin(pinAt(conn->rawDstShape_, conn->raw_.back()));
    }
}

void Router::Transaction::routeDirty() {
    // Searches stay exact for longer when there are few to run: small scenes and moves keep
    // the best routes, large ones settle sooner.
    const auto toRoute = static_cast<std::size_t>(
        std::count_if(order.begin(), order.end(), [](const ConnRef* c) { return c->dirty_; }));
    // The budget is split evenly: one connector gets all 32768, while 64 get 512 each. The max
    // avoids dividing by zero when nothing is marked.
    router.work_->search.setExactBudget(kExactExpansionsPerTransaction / std::max<std::size_t>(toRoute, 1));
    for (ConnRef* conn : order) {
        // Routed in id order, and each finished route goes into the grid and claims its exclusive
        // pins, so the result for later connectors depends on the earlier ones.
        if (conn->dirty_) route(conn);
    }
}

// The terminals an end can start or finish at: a free point's escapes, or those of its
// shape's pins of the asked class (free ones first, all of them when every one is taken).
void Router::Transaction::endSide(const ConnEnd& end, const detail::Grid& over, const std::vector<Obstacle>& blocks,
                                  EndSide& side) const {
    // The caller's buffers are reused from connector to connector, so they must be emptied first.
    side.terminals.clear();
    side.pins.clear();
    side.slots.clear();
    if (end.kind() == ConnEnd::Kind::Point) {
        for (int d = 0; d < 4; ++d) {
            // One terminal for each direction the end allows.
            if (!(end.directions() & detail::dirFlag(d))) continue;
            Terminal t;
            detail::escapeTerminal(over, blocks, end.point(), d, t);
            side.terminals.push_back(t);
        }
        return;
    }
    // shapeIds follows the order of the router's map, so a binary search works. s may be used as
    // an index only when inList holds.
    const auto listed = std::lower_bound(shapeIds.begin(), shapeIds.end(), end.shapeId());
    const bool inList = listed != shapeIds.end() && *listed == end.shapeId();
    const auto s = static_cast<std::size_t>(listed - shapeIds.begin());
    const ShapeRef* shape = inList ? shapeList[s] : router.shapes_.at(end.shapeId());
    const auto candidates = [&](bool freeOnly) {
        for (std::size_t k = 0; k < shape->pins_.size(); ++k) {
            const ShapeConnectionPin* pin = shape->pins_[k];
            if (pin->classId_ != end.pinClass()) continue;
            if (freeOnly && pin->exclusive_ && taken.count(pin)) continue;
            side.pins.push_back(pin);
            side.slots.push_back(inList ? firstEscape[s] + k : 0);
        }
    };
    candidates(true);
    // With every exclusive pin of the class taken, sharing one is preferred to having no route.
    // validate has ensured a pin of the class, so the list is not empty after this.
    if (side.pins.empty()) candidates(false);
    side.terminals.reserve(4 * side.pins.size());
    // The stored escapes were worked out over the main grid and its grown obstacles, so for the
    // loose grid they must be found anew.
    const bool mainGrid = inList && &over == &grid;
    for (std::size_t k = 0; k < side.pins.size(); ++k) {
        const PinEscapes* known = mainGrid ? &escapes[side.slots[k]] : nullptr;
        const Point p = known ? known->at : side.pins[k]->position();
        const ConnDirFlags dirs = known ? known->dirs : side.pins[k]->directions();
        for (int d = 0; d < 4; ++d) {
            if (!(dirs & detail::dirFlag(d))) continue;
            Terminal t;
            if (known)
                t = known->way[d];
            else
                detail::escapeTerminal(over, blocks, p, d, t, end.shapeId());
            // Lets route find out which pin the search chose.
            t.pin = static_cast<int>(k);
            side.terminals.push_back(t);
        }
    }
}

// Searches a route for one connector: on the grid, then around the shapes themselves, and
// failing both a plain elbow between the first candidates.
void Router::Transaction::route(ConnRef* conn) {
    const auto firstPoint = [](const ConnEnd& end, const EndSide& side) {
        if (end.kind() == ConnEnd::Kind::Point) return end.point();
        // front() relies on endSide having filled the pins, so firstPoint may be called only after
        // it.
        return side.pins.front()->position();
    };
    detail::Search& search = router.work_->search;
    const double nudging = router.params_[idealNudgingDistance];
    EndSide& src = srcSide;
    EndSide& dst = dstSide;
    endSide(conn->src_, grid, obstacles, src);
    endSide(conn->dst_, grid, obstacles, dst);
    const Point a = firstPoint(conn->src_, src);
    const Point b = firstPoint(conn->dst_, dst);
    detail::SearchResult found;
    // Two free ends at the same place give a route of one point without a search; nudging finds no
    // segment in it and leaves it alone.
    if (conn->src_.kind() == ConnEnd::Kind::Point && conn->dst_.kind() == ConnEnd::Kind::Point && a == b) {
        found.found = true;
        found.points = {a};
    } else {
        found = search.run(grid, obstacles, src.terminals, dst.terminals, costs);
    }
    if (!found.found) {
        // The grown shapes wall an end in: try once more around the shapes themselves.
        if (!loose) buildLooseGrid();
        // The terminals refer to nodes of the grid they were made for, so both sides are filled
        // again before searching the other one. taken has not changed in between, so the candidate
        // pins and their order are the same.
        endSide(conn->src_, *loose, tight, src);
        endSide(conn->dst_, *loose, tight, dst);
        found = search.run(*loose, tight, src.terminals, dst.terminals, costs);
        if (found.found) detail::straightenJogs(found.points, tight, 2 * nudging);
    } else {
        detail::straightenJogs(found.points, obstacles, 2 * nudging);
    }
    if (!found.found) {
        // The last resort ignores obstacles: from (0, 0) to (10, 5) it goes by way of (10, 0). Pin
        // 0 is the first candidate, where a and b were taken from.
        found.points = detail::simplifyRoute({a, Point(b.x, a.y), b});
        found.srcPin = 0;
        found.dstPin = 0;
    }
    conn->raw_ = std::move(found.points);
    // Remembers which shape the route itself starts at, or 0 for a free point; reserveKeptPins and
    // nudge read this in place of the end. The same holds for the target.
    conn->rawSrcShape_ = conn->src_.kind() == ConnEnd::Kind::ShapePin ? conn->src_.shapeId() : 0;
    conn->rawDstShape_ = conn->dst_.kind() == ConnEnd::Kind::ShapePin ? conn->dst_.shapeId() : 0;
    // A free end has no pins, so the list is checked before it is indexed.
    if (found.srcPin >= 0 && !src.pins.empty()) takePin(src.pins[static_cast<std::size_t>(found.srcPin)]);
    if (found.dstPin >= 0 && !dst.pins.empty()) takePin(dst.pins[static_cast<std::size_t>(found.dstPin)]);
    // Entered in the main grid even when the route was found over the loose one, as the next
    // connectors are searched there first.
    grid.addRoute(conn->raw_);
    conn->dirty_ = false;
    ++conn->timesRouted_;
}

void Router::Transaction::buildLooseGrid() {
    loose = std::make_unique<detail::Grid>();
    for (const auto& [id, shape] : router.shapes_) {
        const Box b = shape->polygon_.offsetBoundingBox(0);
        tight.push_back({b.min.x, b.min.y, b.max.x, b.max.y, id, 0});
    }
    // Passes on the main grid's lines, so that pins and free ends are on lines here too, and adds
    // the sides of the boxes without the buffer.
    loose->build(tight, grid.xs, grid.ys, 0);
}

void Router::Transaction::nudge() {
    std::vector<detail::NudgeRoute> nudged;
    nudged.reserve(order.size());
    // Takes every connector, not just those routed now, as one new route can push others aside.
    // Starting from raw_ keeps shifts from adding up over transactions.
    for (ConnRef* conn : order) {
        detail::NudgeRoute r;
        r.pts = conn->raw_;
        if (conn->rawSrcShape_) {
            r.srcOnShape = true;
            // The box without the buffer, so that an end sliding along its shape stays within the
            // shape's real sides. The lookup succeeds because an end given a new shape is routed
            // again, and validate has ensured that its shape exists.
            r.srcBox = router.shapes_.at(conn->rawSrcShape_)->polygon_.offsetBoundingBox(0);
        }
        if (conn->rawDstShape_) {
            r.dstOnShape = true;
            r.dstBox = router.shapes_.at(conn->rawDstShape_)->polygon_.offsetBoundingBox(0);
        }
        nudged.push_back(std::move(r));
    }
    detail::NudgeSettings settings;
    settings.distance = router.params_[idealNudgingDistance];
    settings.buffer = buffer;
    settings.atShapes = router.nudgeAtShapes_;
    settings.touching = router.nudgeTouching_;
    detail::nudgeRoutes(nudged, obstacles, settings);
    // nudged was filled in the order of `order`, so equal indices belong together. raw_ is left as
    // searched.
    for (std::size_t k = 0; k < order.size(); ++k) order[k]->display_.ps = std::move(nudged[k].pts);
}

}  // namespace Avoid
