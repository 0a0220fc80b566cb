/*
 * Builds a walkable mesh from triangles with Recast, packs it into one Detour tile and answers
 * nearest-point, path and ray queries on it. build() and fromTileData() both end in
 * fromOwnedTile(), which starts the mesh and its query; bytes that come from outside are checked
 * first, while a freshly packed tile goes straight through. Queries snap their start to a polygon
 * before doing anything else. They are const but share the Detour query and the scratch buffers,
 * so two threads must not query one mesh at the same time.
 */
#include "kits/navigation/NavMesh.h"

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <iterator>

namespace navigation {

namespace {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

// Limits the polygons of a route and also its corners. Detour still reports success for a longer
// route but returns just its beginning, which findPath() then treats like an unreachable end.
constexpr int kMaxPathPolys = 256;
// Size of the search's node pool. When it runs out, Detour gives the best partial route found so
// far.
constexpr int kMaxQueryNodes = 2048;
// One tile holds the whole scene; its vertices are 16-bit cell coordinates.
constexpr int kMaxCellsPerSide = 8192;
// Detour's default filter passes polygons with at least one flag set, so a polygon left at 0 is
// invisible to the queries.
constexpr unsigned short kWalkFlag = 1;

// Recast's objects must go back through their own free functions. Holding them in unique_ptrs with
// these deleters lets build() return early at any stage without leaking the earlier ones.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct TileDataDeleter {
    void operator()(unsigned char* p) const { dtFree(p); }
};

// Callers read on past x, which the size assertion above allows; build() hands over the whole
// vertex array this way.
const float* floats(const glm::vec3& v) { return &v.x; }

// Rounds up to a multiple of four, as Detour pads its sections: 12 stays 12, 13 becomes 16.
int align4(int size) { return (size + 3) & ~3; }

bool finite(const float* values, int count) {
    return std::all_of(values, values + count, [](float f) { return std::isfinite(f); });
}

// The sections of a packed tile in Detour's order, with their element sizes.
struct TileLayout {
    const dtMeshHeader* header = nullptr;
    const float* verts = nullptr;
    const dtPoly* polys = nullptr;
    const dtPolyDetail* detailMeshes = nullptr;
    const float* detailVerts = nullptr;
    const unsigned char* detailTris = nullptr;
    const dtBVNode* bvTree = nullptr;
    const dtOffMeshConnection* offMeshCons = nullptr;
};

// Detour's addTile trusts every count and index in the tile: a damaged one
// writes outside it. Why `data` is not a tile Detour may take, empty when it
// is. `data` is aligned as dtAlloc aligns.
std::string tileLayoutProblem(const unsigned char* data, int dataSize, TileLayout& layout) {
    const int headerSize = align4(static_cast<int>(sizeof(dtMeshHeader)));
    // Must come before any header field is read, as the fields lie in these bytes.
    if (dataSize < headerSize) return "the tile is shorter than its header";
    const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
    if (h->magic != DT_NAVMESH_MAGIC || h->version != DT_NAVMESH_VERSION)
        return "not a tile of this Detour version";
    // The largest counts a 16-bit vertex index and a 32-bit size allow.
    constexpr int kMaxCount = 1 << 20;
    // The cap also keeps the size products and count sums below within an int, so they can be
    // computed without overflow.
    for (int count : {h->polyCount, h->vertCount, h->maxLinkCount, h->detailMeshCount, h->detailVertCount,
                      h->detailTriCount, h->bvNodeCount, h->offMeshConCount, h->offMeshBase})
        if (count < 0 || count > kMaxCount) return "the tile's counts are out of range";
    // Ground polygons come first and off-mesh links follow from offMeshBase, with one detail mesh
    // per ground polygon. For example 10 polygons with offMeshBase 8 need 2 links and 8 detail
    // meshes. tileIndexProblem() relies on this when it uses one index for both arrays.
    if (h->vertCount > 0xffff || h->offMeshBase + h->offMeshConCount != h->polyCount ||
        h->detailMeshCount != h->offMeshBase || h->polyCount == 0)
        return "the tile's counts do not agree";
    if (!finite(h->bmin, 3) || !finite(h->bmax, 3) || !(h->bmax[0] > h->bmin[0]) || !(h->bmax[2] > h->bmin[2]) ||
        !std::isfinite(h->bvQuantFactor))
        return "the tile's bounds are not finite";
    // The order is Detour's own and the offsets below are picked by position, so an entry moved or
    // added here shifts the numbers used for `layout`.
    const int sizes[] = {
        headerSize,
        align4(static_cast<int>(sizeof(float)) * 3 * h->vertCount),
        align4(static_cast<int>(sizeof(dtPoly)) * h->polyCount),
        align4(static_cast<int>(sizeof(dtLink)) * h->maxLinkCount),
        align4(static_cast<int>(sizeof(dtPolyDetail)) * h->detailMeshCount),
        align4(static_cast<int>(sizeof(float)) * 3 * h->detailVertCount),
        align4(4 * h->detailTriCount),
        align4(static_cast<int>(sizeof(dtBVNode)) * h->bvNodeCount),
        align4(static_cast<int>(sizeof(dtOffMeshConnection)) * h->offMeshConCount),
    };
    long long total = 0;
    int offsets[std::size(sizes)] = {};
    // Each offset is the sum of the sizes before it: sections of 100, 24 and 64 bytes start at 0,
    // 100 and 124.
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        offsets[i] = static_cast<int>(total);
        total += sizes[i];
    }
    if (total != dataSize)
        return "the tile's sections take " + std::to_string(total) + " bytes, the tile has " + std::to_string(dataSize);
    // The pointers refer into `data` and own nothing, so they last as long as that buffer. Section
    // 3, the links, is skipped because Detour fills it itself when the tile is added.
    layout.header = h;
    layout.verts = reinterpret_cast<const float*>(data + offsets[1]);
    layout.polys = reinterpret_cast<const dtPoly*>(data + offsets[2]);
    layout.detailMeshes = reinterpret_cast<const dtPolyDetail*>(data + offsets[4]);
    layout.detailVerts = reinterpret_cast<const float*>(data + offsets[5]);
    layout.detailTris = data + offsets[6];
    layout.bvTree = reinterpret_cast<const dtBVNode*>(data + offsets[7]);
    layout.offMeshCons = reinterpret_cast<const dtOffMeshConnection*>(data + offsets[8]);
    return "";
}

// Every index inside its section, as the queries follow them.
std::string tileIndexProblem(const TileLayout& t) {
    const dtMeshHeader& h = *t.header;
    if (!finite(t.verts, 3 * h.vertCount) || !finite(t.detailVerts, 3 * h.detailVertCount))
        return "the tile holds vertices that are not finite";
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = t.polys[i];
        const bool offMesh = i >= h.offMeshBase;
        // The upper bound must hold before the loop below, which indexes the polygon's fixed-size
        // vertex and neighbour arrays. An off-mesh link has two ends, where a ground polygon needs
        // three corners.
        if (poly.vertCount > DT_VERTS_PER_POLYGON || poly.vertCount < (offMesh ? 2 : 3) ||
            poly.getType() != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
            return "polygon " + std::to_string(i) + " of the tile is malformed";
        for (int j = 0; j < poly.vertCount; ++j) {
            // Zero means no neighbour and other values are the polygon index plus one, so with 10
            // polygons the value 10 is valid and means polygon 9. With DT_EXT_LINK set, the value
            // describes a tile border instead of an index.
            const unsigned short neighbour = poly.neis[j];
            if (poly.verts[j] >= h.vertCount ||
                (!(neighbour & DT_EXT_LINK) && neighbour > static_cast<unsigned short>(h.polyCount)))
                return "polygon " + std::to_string(i) + " of the tile points outside it";
        }
    }
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const dtPolyDetail& d = t.detailMeshes[i];
        // Added in 64 bits because both operands are unsigned and a base near the 32-bit limit
        // would wrap to a small sum and pass.
        if (std::uint64_t{d.vertBase} + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
            std::uint64_t{d.triBase} + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
            return "detail mesh " + std::to_string(i) + " of the tile points outside it";
        // Detail triangles number the polygon's own corners first, then its extra vertices: 5
        // corners and 3 extras allow 0 to 7. The fourth byte of each triangle holds edge flags, so
        // it is not compared.
        const int corners = t.polys[i].vertCount + d.vertCount;
        for (unsigned k = 0; k < d.triCount; ++k) {
            const unsigned char* tri = t.detailTris + (std::size_t{d.triBase} + k) * 4;
            if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners)
                return "detail mesh " + std::to_string(i) + " of the tile has a triangle outside it";
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // A leaf stores its polygon index. A negative value tells the traversal how many nodes to
        // skip, and may reach the end but not pass it: with 7 nodes, node 4 can skip at most 3.
        // Negating as a 64-bit number also covers the smallest int.
        const int index = t.bvTree[i].i;
        if (index >= h.polyCount || (index < 0 && -static_cast<long long>(index) > h.bvNodeCount - i))
            return "the tile's bounding tree points outside it";
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& con = t.offMeshCons[i];
        // The six floats are the link's two end points. Links must appear in the same order as
        // their polygons, starting at offMeshBase.
        if (con.poly != h.offMeshBase + i || !finite(con.pos, 6) || !std::isfinite(con.rad))
            return "off-mesh link " + std::to_string(i) + " of the tile is malformed";
    }
    return "";
}

}  // namespace

// Result buffers allocated once per mesh, so a query needs no allocation for them. findPath() and
// raycast() overwrite the same polygons, so nothing in here outlasts a call.
struct NavMesh::Scratch {
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    std::array<float, kMaxPathPolys * 3> corners{};
};

// Also frees the tile bytes, which the mesh took over through DT_TILE_FREE_DATA.
void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMesh::NavMesh(const Settings& settings)
    : settings_(settings), filter_(std::make_unique<dtQueryFilter>()), scratch_(std::make_unique<Scratch>()) {}

// Defined here because destroying the scratch buffers needs the complete Scratch type.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const Settings& settings, std::string& whyNot) {
    if (geometry.empty()) {
        whyNot = "no geometry";
        return nullptr;
    }
    if (geometry.indices.size() % 3 != 0) {
        whyNot = "the index count is not a multiple of three";
        return nullptr;
    }
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    // Also covers an empty vertex list: with no vertices every index is out of range, so front()
    // below has an element to return.
    for (int i : geometry.indices) {
        if (i < 0 || i >= vertexCount) {
            whyNot = "index " + std::to_string(i) + " is out of range";
            return nullptr;
        }
    }
    // Written as a negated conjunction so that a NaN setting, for which every comparison is false,
    // is refused too.
    if (!(settings.cellSize > 0.0f && settings.cellHeight > 0.0f && settings.agentHeight > 0.0f &&
          settings.agentRadius >= 0.0f && settings.maxClimb >= 0.0f)) {
        whyNot = "cell sizes and agent height must be positive, radius and climb not negative";
        return nullptr;
    }

    const float* verts = floats(geometry.vertices.front());
    const int* tris = geometry.indices.data();
    const int triCount = static_cast<int>(geometry.triangleCount());

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Rounded towards the stricter side: height and radius up, climb down. With cells 0.2 high, a
    // height of 1.9 is 9.5 cells and becomes 10, while a climb of 0.5 is 2.5 cells and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Twelve world units expressed in cells: a cell size of 0.5 gives 24.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are counted in cells, so they scale with the cell size. At 0.5 per cell, 64 cells
    // are 16 square units; isolated regions below that are dropped, and regions under 400 cells
    // are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Must not exceed DT_VERTS_PER_POLYGON, which is 6, or Detour refuses to pack the mesh.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Tested before the height field is allocated, as its memory grows with width times height.
    if (cfg.width > kMaxCellsPerSide || cfg.height > kMaxCellsPerSide) {
        whyNot = "the scene is " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                 " cells, more than one tile holds; use a larger cell size";
        return nullptr;
    }

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        whyNot = "out of memory for the height field";
        return nullptr;
    }
    // Triangles start as unwalkable, and the marking step raises those whose slope is within the
    // limit. Steep ones are still rasterised, so they block the way as walls.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, tris, triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, tris, areas.data(), triCount, *solid, cfg.walkableClimb)) {
        whyNot = "rasterising the triangles failed";
        return nullptr;
    }
    // The order matters. The first filter makes low steps within the climb walkable, then the
    // other two take away spans beside drops and spans without headroom, including those just
    // added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        whyNot = "building the compact height field failed";
        return nullptr;
    }
    // The compact field replaces the solid one from here on, so its memory is returned before the
    // remaining stages allocate theirs.
    solid.reset();
    // Eroding first keeps the agent's centre a radius away from walls and edges, which lets the
    // queries treat the agent as a point. The regions are grown from the distance field, so that
    // has to be built before them.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        whyNot = "building the walkable regions failed";
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        whyNot = "tracing the region contours failed";
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        whyNot = "building the polygons failed";
        return nullptr;
    }
    if (polys->npolys == 0) {
        whyNot = "nothing walkable (floors need up-facing fronts, room for the agent's radius and height)";
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        whyNot = "building the height detail failed";
        return nullptr;
    }
    // Recast leaves the flags to its caller; without this step the query filter would find no
    // polygon.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts of the same name in `cfg`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* rawData = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &rawData, &dataSize)) {
        whyNot = "packing the navigation data failed (too many vertices for one tile?)";
        return nullptr;
    }
    // Ownership of rawData passes on here, whether or not the call succeeds.
    return fromOwnedTile(rawData, dataSize, settings, whyNot);
}

std::unique_ptr<NavMesh> NavMesh::fromTileData(std::span<const unsigned char> data, const Settings& settings,
                                               std::string& whyNot) {
    if (data.empty() || data.size() > static_cast<std::size_t>(INT_MAX)) {
        whyNot = data.empty() ? "no tile data" : "the tile is too large";
        return nullptr;
    }
    // Allocated by Detour because the mesh will release it with dtFree. The copy also has the
    // alignment that the struct casts in the checks need, which the caller's span may lack.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy) {
        whyNot = "out of memory for the tile";
        return nullptr;
    }
    std::copy(data.begin(), data.end(), copy);
    TileLayout layout;
    whyNot = tileLayoutProblem(copy, static_cast<int>(data.size()), layout);
    // Runs only after the layout check succeeds, as `layout` has no pointers until then.
    if (whyNot.empty()) whyNot = tileIndexProblem(layout);
    if (!whyNot.empty()) {
        dtFree(copy);
        return nullptr;
    }
    return fromOwnedTile(copy, static_cast<int>(data.size()), settings, whyNot);
}

std::unique_ptr<NavMesh> NavMesh::fromOwnedTile(unsigned char* rawData, int dataSize, const Settings& settings,
                                                std::string& whyNot) {
    // Takes ownership before anything can fail, so both the allocation and the init failure below
    // free the tile. Ownership moves to the mesh only once init has succeeded; otherwise the bytes
    // would be freed twice or not at all.
    std::unique_ptr<unsigned char, TileDataDeleter> data(rawData);
    std::unique_ptr<NavMesh> mesh(new NavMesh(settings));
    mesh->mesh_.reset(dtAllocNavMesh());
    if (!mesh->mesh_ || dtStatusFailed(mesh->mesh_->init(data.get(), dataSize, DT_TILE_FREE_DATA))) {
        whyNot = "starting the navigation mesh failed (not a tile of this Detour version?)";
        return nullptr;
    }
    data.release();  // the mesh frees it now
    mesh->query_.reset(dtAllocNavMeshQuery());
    if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_.get(), kMaxQueryNodes))) {
        whyNot = "starting the mesh query failed";
        return nullptr;
    }
    return mesh;
}

// A view into the mesh's own memory, valid while this NavMesh lives; copy it to keep it longer.
// Empty when no tile holds data.
std::span<const unsigned char> NavMesh::tileData() const {
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (tile && tile->header && tile->data) return {tile->data, static_cast<std::size_t>(tile->dataSize)};
    }
    return {};
}

// Counts off-mesh links as well, since Detour stores each as a polygon.
int NavMesh::polygonCount() const {
    const dtNavMesh& m = *mesh_;
    int count = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

glm::vec3 NavMesh::searchExtents() const {
    // Half sizes of the box searched around a point. A radius of 0.5 and cells of 0.3 give
    // max(1.0, 1.2) = 1.2 to each side; the cell term keeps the box usable for a very small
    // radius.
    const float across = std::max(settings_.agentRadius * 2.0f, settings_.cellSize * 4.0f);
    return {across, std::max(settings_.agentHeight, settings_.maxClimb * 2.0f), across};
}

std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& position) const {
    return nearestPoint(position, searchExtents());
}

std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& position, const glm::vec3& halfExtents) const {
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    // Detour reports success even when the box holds no polygon and leaves the reference 0, so
    // both are tested.
    if (dtStatusFailed(query_->findNearestPoly(floats(position), floats(halfExtents), filter_.get(), &ref,
                                               &nearest.x)) ||
        ref == 0)
        return std::nullopt;
    return nearest;
}

std::vector<glm::vec3> NavMesh::findPath(const glm::vec3& start, const glm::vec3& end) const {
    std::vector<glm::vec3> corners;
    findPath(start, end, corners);
    return corners;
}

// True means that there is a route to follow, not that it reaches `end`: the last corner can be
// short of it. On false, `corners` is empty.
bool NavMesh::findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const {
    corners.clear();
    const glm::vec3 extents = searchExtents();
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    query_->findNearestPoly(floats(start), floats(extents), filter_.get(), &startRef, &from.x);
    query_->findNearestPoly(floats(end), floats(extents), filter_.get(), &endRef, &to.x);
    // The two statuses above can be ignored because a failed search leaves its reference at 0.
    if (startRef == 0 || endRef == 0) return false;

    int polyCount = 0;
    const dtStatus status = query_->findPath(startRef, endRef, &from.x, &to.x, filter_.get(), scratch_->polys.data(),
                                             &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // Happens as well when the route was cut at kMaxPathPolys. `to` is moved onto the last polygon
    // so that the straight path ends inside the corridor.
    if (scratch_->polys[static_cast<std::size_t>(polyCount - 1)] != endRef) {
        // Unreachable end: head for the closest point of the last polygon.
        query_->closestPointOnPoly(scratch_->polys[static_cast<std::size_t>(polyCount - 1)], &to.x, &to.x, nullptr);
    }
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points. The first is the start as snapped to
    // the mesh, not the position passed in.
    if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, scratch_->polys.data(), polyCount,
                                                scratch_->corners.data(), nullptr, nullptr, &cornerCount,
                                                kMaxPathPolys)))
        return false;
    corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &scratch_->corners[static_cast<std::size_t>(i) * 3];
        corners.emplace_back(c[0], c[1], c[2]);
    }
    return !corners.empty();
}

NavMesh::RayHit NavMesh::raycast(const glm::vec3& start, const glm::vec3& end) const {
    RayHit result;
    dtPolyRef startRef = 0;
    glm::vec3 from{0.0f};
    query_->findNearestPoly(floats(start), floats(searchExtents()), filter_.get(), &startRef, &from.x);
    // With the start off the mesh no ray is cast and the result keeps its defaults.
    if (startRef == 0) return result;
    float t = 0.0f;
    glm::vec3 normal{0.0f};
    int visited = 0;
    query_->raycast(startRef, &from.x, floats(end), filter_.get(), &t, &normal.x, scratch_->polys.data(), &visited,
                    kMaxPathPolys);
    // Detour sets t to the fraction travelled when a wall stops the ray, and to FLT_MAX when the
    // end is reached. The fraction counts from the snapped start: from x = 0 to x = 10, t = 0.25
    // puts the hit at 2.5.
    result.hit = t <= 1.0f;
    result.position = result.hit ? from + (end - from) * t : end;
    result.normal = normal;
    // The ray is followed in the ground plane, so the interpolated height can lie above or below
    // the floor. If the height lookup fails, that interpolated value stays.
    if (visited > 0) {
        // Put the point on the surface of the polygon it ended in.
        float height = 0.0f;
        if (dtStatusSucceed(query_->getPolyHeight(scratch_->polys[static_cast<std::size_t>(visited - 1)],
                                                  &result.position.x, &height)))
            result.position.y = height;
    }
    return result;
}

}  // namespace navigation
