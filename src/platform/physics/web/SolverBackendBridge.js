// Bullet's WebAssembly build (ammojs-typed), loaded before our module into globalThis.Ammo,
// driven by the web SolverBackend. Objects are kept here by number; transforms come and go as
// seven floats on our heap (position, rotation x y z w), children of a body as fourteen.
mergeInto(LibraryManager.library, {
  $HlSolver: {
    worlds: [],
    scratch: null,
    A: function () {
      if (!globalThis.Ammo || !globalThis.Ammo.btDiscreteDynamicsWorld)
        throw new Error('physics: Bullet (ammojs-typed) is not loaded');
      var A = globalThis.Ammo;
      if (!HlSolver.scratch)
        HlSolver.scratch = {
          v: new A.btVector3(0, 0, 0), v2: new A.btVector3(0, 0, 0),
          q: new A.btQuaternion(0, 0, 0, 1), t: new A.btTransform(), t2: new A.btTransform()
        };
      return A;
    },
    transform: function (ptr, into) {
      var A = HlSolver.A(), s = HlSolver.scratch, f = ptr >> 2;
      var t = into || s.t;
      s.v.setValue(HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2]);
      s.q.setValue(HEAPF32[f + 3], HEAPF32[f + 4], HEAPF32[f + 5], HEAPF32[f + 6]);
      t.setIdentity();
      t.setOrigin(s.v);
      t.setRotation(s.q);
      return t;
    },
    shape: function (ptr) {
      var A = HlSolver.A(), f = ptr >> 2, kind = HEAPF32[f];
      var hx = HEAPF32[f + 1], hy = HEAPF32[f + 2], hz = HEAPF32[f + 3];
      var r = HEAPF32[f + 4], h = 2 * HEAPF32[f + 5], axis = HEAPF32[f + 6];
      if (kind === 0) {
        var he = new A.btVector3(hx, hy, hz);
        var box = new A.btBoxShape(he);
        A.destroy(he);
        // The margin lies inside a box: a thin box needs a thinner one.
        var smallest = Math.min(hx, hy, hz);
        if (smallest < 2 * 0.04) box.setMargin(smallest * 0.5);
        return box;
      }
      if (kind === 1 || h <= 1e-3) return new A.btSphereShape(r);
      if (axis === 0) return new A.btCapsuleShapeX(r, h);
      if (axis === 2) return new A.btCapsuleShapeZ(r, h);
      return new A.btCapsuleShape(r, h);
    },
    put: function (w, entry) {
      var id = w.free.length ? w.free.pop() : w.objects.length;
      w.objects[id] = entry;
      entry.obj.setUserIndex(id);
      return id;
    }
  },

  hl_solver_create__deps: ['$HlSolver'],
  hl_solver_create: function (gx, gy, gz) {
    var A = HlSolver.A();
    var w = { objects: [], free: [] };
    w.config = new A.btDefaultCollisionConfiguration();
    w.dispatcher = new A.btCollisionDispatcher(w.config);
    w.broadphase = new A.btDbvtBroadphase();
    w.solver = new A.btSequentialImpulseConstraintSolver();
    w.world = new A.btDiscreteDynamicsWorld(w.dispatcher, w.broadphase, w.solver, w.config);
    w.world.setGravity(new A.btVector3(gx, gy, gz));
    w.world.setForceUpdateAllAabbs && w.world.setForceUpdateAllAabbs(false);
    HlSolver.worlds.push(w);
    return HlSolver.worlds.length - 1;
  },

  hl_solver_destroy__deps: ['$HlSolver'],
  hl_solver_destroy: function (world) {
    var w = HlSolver.worlds[world];
    if (!w) return;
    for (var i = 0; i < w.objects.length; ++i) if (w.objects[i]) _hl_solver_remove(world, i);
    HlSolver.worlds[world] = null;
  },

  hl_solver_gravity__deps: ['$HlSolver'],
  hl_solver_gravity: function (world, gx, gy, gz) {
    var s = HlSolver.scratch;
    HlSolver.A();
    s.v.setValue(gx, gy, gz);
    HlSolver.worlds[world].world.setGravity(s.v);
  },

  hl_solver_add_body__deps: ['$HlSolver'],
  hl_solver_add_body: function (world, children, count, mass, transform, kinematic, solid, group, mask) {
    var A = HlSolver.A(), w = HlSolver.worlds[world];
    var shapes = [], shape, compound = null;
    for (var i = 0; i < count; ++i) shapes.push(HlSolver.shape(children + i * 56));
    if (count === 1) {
      shape = shapes[0];
    } else {
      compound = new A.btCompoundShape(false);
      var local = new A.btTransform();
      for (var j = 0; j < count; ++j) {
        HlSolver.transform(children + j * 56 + 28, local);
        compound.addChildShape(local, shapes[j]);
      }
      A.destroy(local);
      shape = compound;
    }
    var inertia = new A.btVector3(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    // No motion state: transforms are ours to set and read, as on the desktop.
    var info = new A.btRigidBodyConstructionInfo(mass, null, shape, inertia);
    var body = new A.btRigidBody(info);
    A.destroy(info);
    A.destroy(inertia);
    body.setWorldTransform(HlSolver.transform(transform));
    body.setInterpolationWorldTransform(HlSolver.transform(transform));
    var flags = body.getCollisionFlags();
    if (kinematic) flags |= 2;  // CF_KINEMATIC_OBJECT
    if (!solid) flags |= 4;     // CF_NO_CONTACT_RESPONSE
    body.setCollisionFlags(flags);
    body.setActivationState(4);  // DISABLE_DEACTIVATION
    var id = HlSolver.put(w, { obj: body, body: true, shapes: shapes, compound: compound });
    w.world.addRigidBody(body, group, mask);
    return id;
  },

  hl_solver_add_object__deps: ['$HlSolver'],
  hl_solver_add_object: function (world, child, transform, kinematic, trigger, group, mask) {
    var A = HlSolver.A(), w = HlSolver.worlds[world];
    var shape = HlSolver.shape(child);
    // This build makes no bare collision objects: a body of no mass, kept out of the solver's
    // list of bodies (added as a collision object), is one.
    var zero = new A.btVector3(0, 0, 0), info = new A.btRigidBodyConstructionInfo(0, null, shape, zero);
    var obj = new A.btRigidBody(info);
    A.destroy(info);
    A.destroy(zero);
    obj.setWorldTransform(HlSolver.transform(transform));
    var flags = kinematic ? 2 : 1;  // CF_KINEMATIC_OBJECT : CF_STATIC_OBJECT
    if (trigger) flags |= 4;
    obj.setCollisionFlags(flags);
    // Static objects stay asleep: Bullet then leaves their bounds alone until we move them.
    obj.setActivationState(kinematic ? 4 : 2);
    var id = HlSolver.put(w, { obj: obj, body: false, shapes: [shape], compound: null });
    w.world.addCollisionObject(obj, group, mask);
    return id;
  },

  hl_solver_remove__deps: ['$HlSolver'],
  hl_solver_remove: function (world, id) {
    var A = HlSolver.A(), w = HlSolver.worlds[world], e = w.objects[id];
    if (!e) return;
    if (e.body) w.world.removeRigidBody(e.obj);
    else w.world.removeCollisionObject(e.obj);
    A.destroy(e.obj);
    if (e.compound) A.destroy(e.compound);
    for (var i = 0; i < e.shapes.length; ++i) A.destroy(e.shapes[i]);
    w.objects[id] = null;
    w.free.push(id);
  },

  hl_solver_body_flags__deps: ['$HlSolver'],
  hl_solver_body_flags: function (world, id, useGravity, gx, gy, gz, lin, ang, fx, fy, fz, mass, ccdThreshold, ccdRadius) {
    var A = HlSolver.A(), s = HlSolver.scratch, body = HlSolver.worlds[world].objects[id].obj;
    if (useGravity) {
      body.setFlags(body.getFlags() & ~1);  // BT_DISABLE_WORLD_GRAVITY
      s.v.setValue(gx, gy, gz);
    } else {
      body.setFlags(body.getFlags() | 1);
      s.v.setValue(0, 0, 0);
    }
    body.setGravity(s.v);
    body.setDamping(lin, ang);
    s.v.setValue(fx, fy, fz);
    body.setAngularFactor(s.v);
    s.v2.setValue(0, 0, 0);
    body.getCollisionShape().calculateLocalInertia(mass, s.v2);
    body.setMassProps(mass, s.v2);
    body.updateInertiaTensor();
    body.setCcdMotionThreshold(ccdThreshold);
    if (ccdThreshold > 0) body.setCcdSweptSphereRadius(ccdRadius);
  },

  hl_solver_set_transform__deps: ['$HlSolver'],
  hl_solver_set_transform: function (world, id, transform, teleport) {
    var body = HlSolver.worlds[world].objects[id].obj, t = HlSolver.transform(transform);
    body.setWorldTransform(t);
    if (teleport) body.setInterpolationWorldTransform(t);
  },

  hl_solver_set_velocity__deps: ['$HlSolver'],
  hl_solver_set_velocity: function (world, id, x, y, z) {
    var s = HlSolver.scratch;
    HlSolver.A();
    s.v.setValue(x, y, z);
    HlSolver.worlds[world].objects[id].obj.setLinearVelocity(s.v);
  },

  hl_solver_force__deps: ['$HlSolver'],
  hl_solver_force: function (world, id, x, y, z) {
    var s = HlSolver.scratch;
    HlSolver.A();
    s.v.setValue(x, y, z);
    HlSolver.worlds[world].objects[id].obj.applyCentralForce(s.v);
  },

  hl_solver_read__deps: ['$HlSolver'],
  hl_solver_read: function (world, id, out) {
    var body = HlSolver.worlds[world].objects[id].obj, f = out >> 2;
    var t = body.getWorldTransform(), o = t.getOrigin(), q = t.getRotation(), v = body.getLinearVelocity();
    HEAPF32[f] = o.x(); HEAPF32[f + 1] = o.y(); HEAPF32[f + 2] = o.z();
    HEAPF32[f + 3] = q.x(); HEAPF32[f + 4] = q.y(); HEAPF32[f + 5] = q.z(); HEAPF32[f + 6] = q.w();
    HEAPF32[f + 7] = v.x(); HEAPF32[f + 8] = v.y(); HEAPF32[f + 9] = v.z();
  },

  hl_solver_move_object__deps: ['$HlSolver'],
  hl_solver_move_object: function (world, id, transform) {
    var w = HlSolver.worlds[world], obj = w.objects[id].obj;
    obj.setWorldTransform(HlSolver.transform(transform));
    w.world.updateSingleAabb(obj);
  },

  hl_solver_step__deps: ['$HlSolver'],
  hl_solver_step: function (world, dt) {
    HlSolver.worlds[world].world.stepSimulation(dt, 0, dt);
  },

  // Pairs of bridge numbers whose objects touch; returns how many there are (more than
  // `capacity` means call again with room for them).
  hl_solver_touching__deps: ['$HlSolver'],
  hl_solver_touching: function (world, out, capacity) {
    var A = HlSolver.A(), w = HlSolver.worlds[world], d = w.dispatcher, n = 0;
    var manifolds = d.getNumManifolds(), f = out >> 2;
    for (var i = 0; i < manifolds; ++i) {
      var m = d.getManifoldByIndexInternal(i), touching = false;
      for (var j = 0; j < m.getNumContacts(); ++j)
        if (m.getContactPoint(j).getDistance() <= 0) touching = true;
      if (!touching) continue;
      if (n < capacity) {
        HEAP32[f + 2 * n] = A.castObject(m.getBody0(), A.btCollisionObject).getUserIndex();
        HEAP32[f + 2 * n + 1] = A.castObject(m.getBody1(), A.btCollisionObject).getUserIndex();
      }
      ++n;
    }
    return n;
  }
});
