#pragma once

#include <avoid/geometry.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Avoid {

class Router;
class ShapeRef;
class ConnRef;

namespace detail {
struct Workspace;
}

enum RouterFlag : unsigned int {
    OrthogonalRouting = 2,
};

enum RoutingParameter : unsigned int {
    segmentPenalty = 0,           // cost of every bend
    anglePenalty = 1,             // kept for callers; orthogonal routes have right angles only
    crossingPenalty = 2,          // cost of every crossing with a route already placed
    clusterCrossingPenalty = 3,   // kept for callers; there are no clusters
    fixedSharedPathPenalty = 4,   // cost of every run shared with a route already placed
    portDirectionPenalty = 5,     // kept for callers; pin directions are always honoured
    shapeBufferDistance = 6,      // obstacles are the shapes grown by this on every side
    idealNudgingDistance = 7,     // spacing of parallel segments that share a channel
    reverseDirectionPenalty = 8,  // kept for callers
};
inline constexpr unsigned int kRoutingParameterCount = 9;

enum RoutingOption : unsigned int {
    // Segments that end at a shape may be spread apart too (centred on their pin).
    nudgeOrthogonalSegmentsConnectedToShapes = 0,
    // Colinear segments that only touch end to end are spread apart as well.
    nudgeOrthogonalTouchingColinearSegments = 3,
};

// A place on a shape where connectors may attach. Create with new; the shape owns it.
class ShapeConnectionPin {
public:
    // Offsets are fractions of the shape's box when proportional, else distances from its
    // left/top side, ATTACH_POS_MAX_OFFSET standing for the right/bottom side. insideOffset
    // moves the pin into the shape. ConnDirNone lets the pin's place on the box decide.
    ShapeConnectionPin(ShapeRef* shape, unsigned int classId, double xOffset, double yOffset,
                       bool proportional, double insideOffset, ConnDirFlags visDirs);
    ShapeConnectionPin(const ShapeConnectionPin&) = delete;
    ShapeConnectionPin& operator=(const ShapeConnectionPin&) = delete;

    // An exclusive pin takes one connector at most (the default).
    void setExclusive(bool exclusive) { exclusive_ = exclusive; }
    bool isExclusive() const { return exclusive_; }
    unsigned int classId() const { return classId_; }
    ShapeRef* shape() const { return shape_; }

    // Where the pin lies for the shape's current box.
    Point position() const;
    // The directions a connector may leave in (derived from the position for ConnDirNone).
    ConnDirFlags directions() const;

private:
    friend class ShapeRef;
    friend class Router;
    ~ShapeConnectionPin() = default;

    ShapeRef* shape_;
    unsigned int classId_;
    double xOffset_;
    double yOffset_;
    bool proportional_;
    double insideOffset_;
    ConnDirFlags visDirs_;
    bool exclusive_ = true;
};

// An obstacle. Create with new; the router owns it and frees it in deleteShape.
// Routes go around the bounding box of the polygon.
class ShapeRef {
public:
    // id 0 lets the router assign one; a non-zero id already in use throws Error.
    ShapeRef(Router* router, const Polygon& polygon, unsigned int id = 0);
    ShapeRef(const ShapeRef&) = delete;
    ShapeRef& operator=(const ShapeRef&) = delete;

    unsigned int id() const { return id_; }
    Router* router() const { return router_; }
    const Polygon& polygon() const { return polygon_; }
    const std::vector<ShapeConnectionPin*>& pins() const { return pins_; }

private:
    friend class Router;
    friend class ShapeConnectionPin;
    ~ShapeRef();

    Router* router_;
    unsigned int id_;
    Polygon polygon_;
    std::vector<ShapeConnectionPin*> pins_;
};

// One end of a connector: a free point, or any pin of a class on a shape.
class ConnEnd {
public:
    enum class Kind { Unset, Point, ShapePin };

    ConnEnd() = default;
    // ConnDirNone at a point means any direction.
    ConnEnd(const Point& point, ConnDirFlags directions = ConnDirAll);
    ConnEnd(ShapeRef* shape, unsigned int pinClass);

    Kind kind() const { return kind_; }
    const Point& point() const { return point_; }
    ConnDirFlags directions() const { return dirs_; }
    unsigned int shapeId() const { return shapeId_; }
    unsigned int pinClass() const { return pinClass_; }

private:
    Kind kind_ = Kind::Unset;
    Point point_;
    ConnDirFlags dirs_ = ConnDirAll;
    unsigned int shapeId_ = 0;
    unsigned int pinClass_ = 0;
    const Router* shapeRouter_ = nullptr;  // the router that holds the shape

    friend class Router;
};

// A connector between two ends. Create with new; the router owns it and frees it in
// deleteConnector. Its route is computed by the next processTransaction.
class ConnRef {
public:
    ConnRef(Router* router, const ConnEnd& source, const ConnEnd& target, unsigned int id = 0);
    ConnRef(const ConnRef&) = delete;
    ConnRef& operator=(const ConnRef&) = delete;

    unsigned int id() const { return id_; }
    Router* router() const { return router_; }
    const ConnEnd& sourceEndpoint() const { return src_; }
    const ConnEnd& destEndpoint() const { return dst_; }
    void setSourceEndpoint(const ConnEnd& end);
    void setDestEndpoint(const ConnEnd& end);

    // The route after nudging; empty until the first transaction that routed it.
    const PolyLine& displayRoute() const { return display_; }
    // How many transactions have routed this connector from scratch.
    unsigned int timesRouted() const { return timesRouted_; }

private:
    friend class Router;
    ~ConnRef() = default;

    Router* router_;
    unsigned int id_;
    ConnEnd src_;
    ConnEnd dst_;
    bool dirty_ = true;
    unsigned int timesRouted_ = 0;
    std::vector<Point> raw_;        // searched route before nudging
    unsigned int rawSrcShape_ = 0;  // shape the raw route starts at (0: a free point)
    unsigned int rawDstShape_ = 0;
    PolyLine display_;
};

class Router {
public:
    // Only OrthogonalRouting is supported; other flags throw Error.
    explicit Router(unsigned int flags);
    ~Router();
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    // Values must be finite and not negative.
    void setRoutingParameter(RoutingParameter parameter, double value);
    double routingParameter(RoutingParameter parameter) const;
    void setRoutingOption(RoutingOption option, bool value);
    bool routingOption(RoutingOption option) const;

    // Routes what changed since the last transaction. Returns false when nothing had
    // changed. Throws Error for bad input (non-finite coordinates, a connector to a
    // deleted shape, a pin class the shape lacks); routes are then left as they were.
    bool processTransaction();

    void moveShape(ShapeRef* shape, const Polygon& newPolygon);
    void moveShape(ShapeRef* shape, double dx, double dy);
    // Frees the shape and its pins. Connectors still attached to it must be given new
    // ends or deleted before the next transaction.
    void deleteShape(ShapeRef* shape);
    void deleteConnector(ConnRef* connector);

    std::size_t shapeCount() const { return shapes_.size(); }
    std::size_t connectorCount() const { return connectors_.size(); }

private:
    friend class ShapeRef;
    friend class ConnRef;
    friend class ShapeConnectionPin;

    unsigned int claimId(unsigned int requested);
    void noteShapeChange(unsigned int shapeId, const Polygon& polygon);
    ShapeRef* ownShape(ShapeRef* shape, const char* what) const;
    ConnRef* ownConnector(ConnRef* connector, const char* what) const;
    void validate() const;
    struct Transaction;  // one transaction's shared state and its steps

    double params_[kRoutingParameterCount];
    bool nudgeAtShapes_ = false;
    bool nudgeTouching_ = false;

    std::map<unsigned int, ShapeRef*> shapes_;
    std::map<unsigned int, ConnRef*> connectors_;
    unsigned int nextId_ = 1;

    bool pending_ = false;
    bool allDirty_ = false;
    std::set<unsigned int> changedShapes_;  // moved, added or deleted since the last transaction
    std::vector<Polygon> changedPolygons_;  // their old and new outlines
    std::unique_ptr<detail::Workspace> work_;
};

}  // namespace Avoid
