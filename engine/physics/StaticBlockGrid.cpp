#include "engine/physics/StaticBlockGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The outline is traced on the lattice of cell corners: corner (i, j) is the point
// (i - 0.5, j - 0.5), so cell (x, y) spans corners (x, y) to (x + 1, y + 1). Every side of a
// solid cell that faces an empty cell is a unit edge, directed so that the solid is on its
// left. Each edge is followed by the edge leaving its end that turns most to the left; where
// two blocks touch only at a corner this keeps their outlines apart.

namespace {

using Cell = StaticBlockGrid::Cell;

struct Edge {
    Cell from;  // lattice corners
    Cell to;
};

Cell Direction(const Edge& e) { return {e.to.x - e.from.x, e.to.y - e.from.y}; }

std::vector<Edge> BoundaryEdges(const StaticBlockGrid& grid) {
    std::vector<Edge> edges;
    for (const Cell& c : grid.cells()) {
        const Cell bl{c.x, c.y}, br{c.x + 1, c.y}, tr{c.x + 1, c.y + 1}, tl{c.x, c.y + 1};
        if (!grid.IsSolid({c.x, c.y - 1})) edges.push_back({bl, br});
        if (!grid.IsSolid({c.x + 1, c.y})) edges.push_back({br, tr});
        if (!grid.IsSolid({c.x, c.y + 1})) edges.push_back({tr, tl});
        if (!grid.IsSolid({c.x - 1, c.y})) edges.push_back({tl, bl});
    }
    return edges;
}

// 0 for a left turn, 1 straight on, 2 for a right turn.
int TurnRank(Cell in, Cell out) {
    if (out.x == -in.y && out.y == in.x) return 0;
    if (out == in) return 1;
    return 2;
}

// For each edge, the index of the edge that follows it on its outline. The edges leaving each
// corner are found in a list sorted by corner (at most two leave one corner, in edge order).
std::vector<std::size_t> Successors(const std::vector<Edge>& edges) {
    std::vector<std::pair<Cell, std::size_t>> leaving;
    leaving.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) leaving.emplace_back(edges[i].from, i);
    std::sort(leaving.begin(), leaving.end());
    std::vector<std::size_t> next(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Cell at = edges[i].to;
        auto it = std::lower_bound(leaving.begin(), leaving.end(), std::make_pair(at, std::size_t{0}));
        int best = 3;
        for (; it != leaving.end() && it->first == at; ++it) {
            const int rank = TurnRank(Direction(edges[i]), Direction(edges[it->second]));
            if (rank < best) {
                best = rank;
                next[i] = it->second;
            }
        }
    }
    return next;
}

// Follows the outline from `start`, keeping only the corners where the direction changes.
std::vector<Vec2> TraceLoop(const std::vector<Edge>& edges, const std::vector<std::size_t>& next, std::size_t start,
                            std::vector<bool>& used) {
    std::vector<Vec2> points;
    std::size_t e = start;
    do {
        used[e] = true;
        const std::size_t following = next[e];
        if (!(Direction(edges[e]) == Direction(edges[following]))) {
            points.push_back({static_cast<float>(edges[e].to.x) - 0.5f, static_cast<float>(edges[e].to.y) - 0.5f});
        }
        e = following;
    } while (e != start);
    return points;
}

std::vector<std::vector<Vec2>> Outline(const StaticBlockGrid& grid) {
    const std::vector<Edge> edges = BoundaryEdges(grid);
    const std::vector<std::size_t> next = Successors(edges);
    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<Vec2>> loops;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!used[i]) loops.push_back(TraceLoop(edges, next, i, used));
    }
    return loops;
}

// The cells whose closed square contains coordinate v: one, or two on a cell boundary.
std::pair<int, int> CellsAt(float v) {
    const float shifted = v + 0.5f;
    const int upper = static_cast<int>(std::floor(shifted));
    return {shifted == std::floor(shifted) ? upper - 1 : upper, upper};
}

}  // namespace

StaticBlockGrid::StaticBlockGrid(std::vector<Cell> cells) : cells_(std::move(cells)) {
    std::sort(cells_.begin(), cells_.end());
    cells_.erase(std::unique(cells_.begin(), cells_.end()), cells_.end());
    FillBox();
    loops_ = Outline(*this);
}

void StaticBlockGrid::FillBox() {
    if (cells_.empty()) return;
    constexpr long long kCellsPerSolid = 64;  // a box this many times the cells is too sparse
    constexpr long long kAlwaysFine = 4096;
    Cell lo = cells_.front(), hi = cells_.front();
    for (const Cell& c : cells_) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    const long long width = static_cast<long long>(hi.x) - lo.x + 1;
    const long long height = static_cast<long long>(hi.y) - lo.y + 1;
    const long long limit = std::max(kAlwaysFine, kCellsPerSolid * static_cast<long long>(cells_.size()));
    if (width > limit || height > limit || width * height > limit) return;
    boxMin_ = lo;
    boxWidth_ = width;
    boxHeight_ = height;
    box_.assign(static_cast<std::size_t>(width * height), false);
    for (const Cell& c : cells_) box_[static_cast<std::size_t>((c.y - static_cast<long long>(lo.y)) * width + (c.x - lo.x))] = true;
}

bool StaticBlockGrid::IsSolid(Cell cell) const {
    if (box_.empty()) return std::binary_search(cells_.begin(), cells_.end(), cell);
    const long long x = static_cast<long long>(cell.x) - boxMin_.x;
    const long long y = static_cast<long long>(cell.y) - boxMin_.y;
    if (x < 0 || y < 0 || x >= boxWidth_ || y >= boxHeight_) return false;
    return box_[static_cast<std::size_t>(y * boxWidth_ + x)];
}

std::vector<Collider2D::Shape> StaticBlockGrid::Shapes() const {
    std::vector<Shape> shapes;
    for (const auto& loop : loops_) shapes.push_back({loop, true});
    return shapes;
}

bool StaticBlockGrid::ContainsLocalPoint(Vec2 local) const {
    const auto [x0, x1] = CellsAt(local.x);
    const auto [y0, y1] = CellsAt(local.y);
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            if (IsSolid({x, y})) return true;
        }
    }
    return false;
}
