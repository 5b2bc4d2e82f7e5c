// Recast/Detour's WebAssembly build (@recast-navigation/wasm), loaded before our module into
// globalThis.HlRecast, driven by the web NavMesh and NavMeshBuilder: the tiled build and the
// queries the navigation world runs. Meshes are kept here by number; points come and go as
// floats on our heap.
mergeInto(LibraryManager.library, {
  $HlNav: {
    meshes: [],
    R: function () {
      if (!globalThis.HlRecast || !globalThis.HlRecast.NavMeshQuery)
        throw new Error('navigation: Recast/Detour (@recast-navigation/wasm) is not loaded');
      return globalThis.HlRecast;
    },
    failed: function (status) { return (status & 0x80000000) !== 0; },
    vec: function (ptr) { var f = ptr >> 2; return [HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2]]; },
    put: function (ptr, v) { var f = ptr >> 2; HEAPF32[f] = v.x; HEAPF32[f + 1] = v.y; HEAPF32[f + 2] = v.z; },
    error: function (buf, size, text) { stringToUTF8(text, buf, size); }
  },

  // cfg: 20 floats (cs, ch, walkableHeight, walkableClimb, walkableRadius, maxEdgeLen,
  // maxSimplificationError, minRegionArea, mergeRegionArea, maxVertsPerPoly, tileSize,
  // borderSize, detailSampleDist, detailSampleMaxError, bmin xyz, bmax xyz). ground and holes:
  // 18 floats each (four corners, bottom, top). tiles: pairs of ints. stats: tiles, polygons.
  hl_nav_build__deps: ['$HlNav'],
  hl_nav_build: function (cfgPtr, groundPtr, nGround, holesPtr, nHoles, tilesPtr, nTiles, tileBits, statsPtr, errBuf, errSize) {
    var R = HlNav.R(), c = cfgPtr >> 2, F = HEAPF32;
    var cs = F[c], ch = F[c + 1], wh = F[c + 2], wc = F[c + 3], wr = F[c + 4];
    var maxEdge = F[c + 5], maxErr = F[c + 6], minArea = F[c + 7], mergeArea = F[c + 8];
    var nvp = F[c + 9], tileSize = F[c + 10], border = F[c + 11], sampleDist = F[c + 12], sampleErr = F[c + 13];
    var bmin = [F[c + 14], F[c + 15], F[c + 16]], bmax = [F[c + 17], F[c + 18], F[c + 19]];
    function box(ptr, i) {
      var f = (ptr >> 2) + i * 18, corners = [];
      for (var k = 0; k < 12; ++k) corners.push(F[f + k]);
      var xs = [corners[0], corners[3], corners[6], corners[9]], zs = [corners[2], corners[5], corners[8], corners[11]];
      return { corners: corners, bottom: F[f + 12], top: F[f + 13],
               minX: Math.min.apply(null, xs), maxX: Math.max.apply(null, xs),
               minZ: Math.min.apply(null, zs), maxZ: Math.max.apply(null, zs) };
    }
    var ground = [], holes = [];
    for (var i = 0; i < nGround; ++i) ground.push(box(groundPtr, i));
    for (var h = 0; h < nHoles; ++h) holes.push(box(holesPtr, h));
    function overlaps(b, lo, hi) { return b.maxX >= lo[0] && b.minX <= hi[0] && b.maxZ >= lo[2] && b.minZ <= hi[2]; }

    var recast = new R.Recast(), builder = new R.DetourNavMeshBuilder(), ctx = new R.rcContext();
    var tileWorld = tileSize * cs;
    var params = new R.dtNavMeshParams();
    for (var a = 0; a < 3; ++a) params.set_orig(a, bmin[a]);
    params.set_tileWidth(tileWorld);
    params.set_tileHeight(tileWorld);
    params.set_maxTiles(1 << tileBits);
    params.set_maxPolys(1 << (22 - tileBits));
    var mesh = new R.NavMesh();
    if (!mesh.initTiled(params)) { HlNav.error(errBuf, errSize, 'navmesh could not be allocated'); return -1; }
    var built = 0, polygons = 0;
    var fail = function (tx, ty, why) {
      mesh.destroy();
      HlNav.error(errBuf, errSize, 'tile ' + tx + ',' + ty + ': ' + why);
      return -1;
    };
    for (var t = 0; t < nTiles; ++t) {
      var tx = HEAP32[(tilesPtr >> 2) + 2 * t], ty = HEAP32[(tilesPtr >> 2) + 2 * t + 1];
      var lo = [bmin[0] + tx * tileWorld, bmin[1], bmin[2] + ty * tileWorld];
      var hi = [lo[0] + tileWorld, bmax[1], lo[2] + tileWorld];
      // The border lets neighbouring tiles see each other's geometry when eroding.
      var blo = [lo[0] - border * cs, lo[1], lo[2] - border * cs];
      var bhi = [hi[0] + border * cs, hi[1], hi[2] + border * cs];
      var size = tileSize + border * 2;
      var solid = recast.allocHeightfield();
      if (!recast.createHeightfield(ctx, solid, size, size, blo, bhi, cs, ch)) return fail(tx, ty, 'Recast failed');
      var verts = [], tris = [], areas = [];
      for (var g = 0; g < ground.length; ++g) {
        if (!overlaps(ground[g], blo, bhi)) continue;
        var base = verts.length / 3;
        for (var k = 0; k < 12; ++k) verts.push(ground[g].corners[k]);
        tris.push(base, base + 1, base + 2, base, base + 2, base + 3);
        areas.push(63, 63);  // RC_WALKABLE_AREA
      }
      var vArr = new R.FloatArray(); vArr.copy(verts, verts.length);
      var tArr = new R.IntArray(); tArr.copy(tris, tris.length);
      var aArr = new R.UnsignedCharArray(); aArr.copy(areas, areas.length);
      var ok = recast.rasterizeTriangles(ctx, vArr, verts.length / 3, tArr, aArr, areas.length, solid, wc);
      vArr.free(); tArr.free(); aArr.free();
      R.destroy(vArr); R.destroy(tArr); R.destroy(aArr);
      if (!ok) return fail(tx, ty, 'Recast failed');
      recast.filterLowHangingWalkableObstacles(ctx, wc, solid);
      recast.filterWalkableLowHeightSpans(ctx, wh, solid);
      var chf = recast.allocCompactHeightfield();
      if (!recast.buildCompactHeightfield(ctx, wh, wc, solid, chf)) return fail(tx, ty, 'Recast failed');
      recast.freeHeightfield(solid);
      for (var o = 0; o < holes.length; ++o) {
        if (!overlaps(holes[o], blo, bhi)) continue;
        // Carved from just under the box to its top plus a climb.
        var hv = new R.FloatArray(); hv.copy(holes[o].corners, 12);
        recast.markConvexPolyArea(ctx, hv, 4, holes[o].bottom - wc * ch, holes[o].top + wc * ch, 0, chf);
        hv.free(); R.destroy(hv);
      }
      if (wr > 0 && !recast.erodeWalkableArea(ctx, wr, chf)) return fail(tx, ty, 'Recast failed');
      if (!recast.buildRegionsMonotone(ctx, chf, border, minArea, mergeArea)) return fail(tx, ty, 'Recast failed');
      var cset = recast.allocContourSet();
      if (!recast.buildContours(ctx, chf, maxErr, maxEdge, cset, 1)) return fail(tx, ty, 'Recast failed');
      if (cset.get_nconts() === 0) { recast.freeContourSet(cset); recast.freeCompactHeightfield(chf); continue; }
      var pmesh = recast.allocPolyMesh();
      if (!recast.buildPolyMesh(ctx, cset, nvp, pmesh)) return fail(tx, ty, 'Recast failed');
      var dmesh = recast.allocPolyMeshDetail();
      if (!recast.buildPolyMeshDetail(ctx, pmesh, chf, sampleDist, sampleErr, dmesh)) return fail(tx, ty, 'Recast failed');
      recast.freeContourSet(cset);
      recast.freeCompactHeightfield(chf);
      var np = pmesh.get_npolys();
      if (np === 0) { recast.freePolyMesh(pmesh); recast.freePolyMeshDetail(dmesh); continue; }
      for (var p = 0; p < np; ++p) pmesh.set_flags(p, pmesh.get_areas(p) === 63 ? 1 : 0);
      var cp = new R.dtNavMeshCreateParams();
      builder.setPolyMeshCreateParams(cp, pmesh);
      builder.setPolyMeshDetailCreateParams(cp, dmesh);
      cp.set_walkableHeight(wh * ch);
      cp.set_walkableRadius(wr * cs);
      cp.set_walkableClimb(wc * ch);
      cp.set_tileX(tx);
      cp.set_tileY(ty);
      cp.set_tileLayer(0);
      cp.set_cs(cs);
      cp.set_ch(ch);
      cp.set_buildBvTree(true);
      var result = builder.createNavMeshData(cp);
      recast.freePolyMesh(pmesh);
      recast.freePolyMeshDetail(dmesh);
      if (!result.get_success()) return fail(tx, ty, 'polygon data of a tile could not be made');
      var ref = new R.UnsignedIntRef();
      if (HlNav.failed(mesh.addTile(result.get_navMeshData(), 1, 0, ref))) return fail(tx, ty, 'was refused');
      ++built;
      polygons += np;
    }
    HEAP32[statsPtr >> 2] = built;
    HEAP32[(statsPtr >> 2) + 1] = polygons;
    if (polygons === 0) {
      mesh.destroy();
      HlNav.error(errBuf, errSize, 'nothing walkable is left once obstacles and the agent radius are taken away');
      return -1;
    }
    var query = new R.NavMeshQuery();
    query.init(mesh, 2048);
    var filter = new R.dtQueryFilter();
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    var entry = {
      mesh: mesh, query: query, filter: filter, ref: new R.UnsignedIntRef(), height: new R.FloatRef(),
      over: new R.BoolRef(), point: new R.Vec3(), visited: new R.UnsignedIntArray(), path: new R.UnsignedIntArray(),
      straight: new R.FloatArray(), flags: new R.UnsignedCharArray(), refs: new R.UnsignedIntArray(),
      count: new R.IntRef(), hit: new R.dtRaycastHit()
    };
    entry.visited.resize(16);
    entry.path.resize(256);
    entry.straight.resize(128 * 3);
    entry.flags.resize(128);
    entry.refs.resize(128);
    HlNav.meshes.push(entry);
    return HlNav.meshes.length - 1;
  },

  hl_nav_free__deps: ['$HlNav'],
  hl_nav_free: function (id) {
    var e = HlNav.meshes[id];
    if (!e) return;
    e.query.destroy();
    e.mesh.destroy();
    HlNav.meshes[id] = null;
  },

  // Whether p lies on ground polygon `ref` (in x and z), with the mesh height there.
  hl_nav_height__deps: ['$HlNav'],
  hl_nav_height: function (id, ref, p, outHeight) {
    var e = HlNav.meshes[id];
    if (!ref || !e.mesh.isValidPolyRef(ref)) return 0;
    if (HlNav.failed(e.query.getPolyHeight(ref, HlNav.vec(p), e.height))) return 0;
    HEAPF32[outHeight >> 2] = e.height.get_value();
    return 1;
  },

  hl_nav_nearest__deps: ['$HlNav'],
  hl_nav_nearest: function (id, p, extents, out) {
    var e = HlNav.meshes[id];
    e.ref.set_value(0);
    if (HlNav.failed(e.query.findNearestPoly(HlNav.vec(p), HlNav.vec(extents), e.filter, e.ref, e.point, e.over))) return 0;
    var ref = e.ref.get_value();
    if (ref) HlNav.put(out, e.point);
    return ref;
  },

  // From (ref, start) towards end along the surface; 0 when it did not move.
  hl_nav_move__deps: ['$HlNav'],
  hl_nav_move: function (id, ref, start, end, out) {
    var e = HlNav.meshes[id];
    if (HlNav.failed(e.query.moveAlongSurface(ref, HlNav.vec(start), HlNav.vec(end), e.filter, e.point, e.visited, 16))) return 0;
    var n = e.visited.get_size ? e.visited.get_size() : 0;
    if (n === 0) return 0;
    var last = e.visited.get_data(n - 1);
    var pos = [e.point.x, e.point.y, e.point.z];
    if (!HlNav.failed(e.query.getPolyHeight(last, pos, e.height))) pos[1] = e.height.get_value();
    HlNav.put(out, { x: pos[0], y: pos[1], z: pos[2] });
    return last;
  },

  hl_nav_straight__deps: ['$HlNav'],
  hl_nav_straight: function (id, fromRef, start, end, toRef) {
    var e = HlNav.meshes[id];
    var st = e.query.raycast(fromRef, HlNav.vec(start), HlNav.vec(end), e.filter, 0, e.hit, 0);
    if (HlNav.failed(st) || (st & 16)) return 0;  // DT_BUFFER_TOO_SMALL
    var n = e.hit.get_pathCount();
    return e.hit.get_t() > 3.0e38 && n > 0 && e.hit.get_path(n - 1) === toRef ? 1 : 0;
  },

  // Corners of the path as floats into out (up to max); returns their number, with -1 for no
  // path; *partial set when the path stops short of toRef.
  hl_nav_path__deps: ['$HlNav'],
  hl_nav_path: function (id, fromRef, toRef, start, end, out, max, partialPtr) {
    var e = HlNav.meshes[id], s = HlNav.vec(start), t = HlNav.vec(end);
    if (HlNav.failed(e.query.findPath(fromRef, toRef, s, t, e.filter, e.path, 256))) return -1;
    var count = e.path.get_size();
    if (count === 0) return -1;
    var partial = e.path.get_data(count - 1) !== toRef;
    if (partial) {
      e.query.closestPointOnPoly(e.path.get_data(count - 1), t, e.point, e.over);
      t = [e.point.x, e.point.y, e.point.z];
    }
    if (HlNav.failed(e.query.findStraightPath(s, t, e.path, e.straight, e.flags, e.refs, e.count, Math.min(max, 128), 0))) return -1;
    var n = e.count.get_value();
    if (n === 0) return -1;
    for (var i = 0; i < n * 3; ++i) HEAPF32[(out >> 2) + i] = e.straight.get_data(i);
    HEAP32[partialPtr >> 2] = partial ? 1 : 0;
    return n;
  }
});
