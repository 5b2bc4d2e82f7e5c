#!/usr/bin/env node
// The web edition's physics choice, measured: one crowd scene stepped through Bullet's
// WebAssembly build (ammojs-typed) and through Jolt's (jolt-physics), each driven from
// JavaScript as the game's bridge drives Bullet. A kinematic crowd of capsules carried forward,
// dynamic zombies steered at it without gravity or rotation, a few thousand static boxes, trigger
// gates across the track and a trigger volume on the crowd, and bullets at 85 units/s (rays from
// each bullet's last place to its next, or small solid spheres with continuous collision), at the
// game's fixed step of 1/60 s; once more with rays and no contact reports, for the engine's own
// cost. Prints each engine's step time (median, p95), module size (raw and gzip), start-up time,
// and a few outcomes that show how far the two engines' behaviour lies apart.
//
// Usage: node physics-bench.js [--steps N] [--rounds N] [--startups N] [--json FILE]
// Run by `make bench-web-physics` from the folder its npm modules were installed in.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { performance } = require('perf_hooks');

// node's own fetch makes emscripten's loaders fetch the .wasm by file path, which fails.
delete globalThis.fetch;

const DT = 1 / 60;
const LOAD = { members: 300, zombies: 150, statics: 2000, gates: 80, bullets: 200 };
const CROWD_SPEED = 6;
const ZOMBIE_SPEED = 3;
const BULLET_SPEED = 85;
const BULLET_LIFE = 30; // steps: half a second, about 40 units of flight
const WARMUP = 60;

// Layers: what meets what, as the game's matrix has it for these kinds.
const L = { STATIC: 0, CHAR: 1, ENEMY: 2, TRIGGER: 3, BULLET: 4 };
const LAYERS = 5;
const MEETS = [
  [L.STATIC, L.ENEMY], [L.STATIC, L.BULLET], [L.CHAR, L.ENEMY], [L.CHAR, L.TRIGGER],
  [L.ENEMY, L.ENEMY], [L.ENEMY, L.TRIGGER], [L.ENEMY, L.BULLET],
];
function maskOf(layer) {
  let m = 0;
  for (const [a, b] of MEETS) {
    if (a === layer) m |= 1 << b;
    if (b === layer) m |= 1 << a;
  }
  return m;
}

const modules = path.join(process.cwd(), 'node_modules');
const ENGINES = {
  bullet: {
    label: 'Bullet (ammojs-typed 1.1.0)',
    files: ['ammojs-typed/ammo/ammo.wasm.js', 'ammojs-typed/ammo/ammo.wasm.wasm'],
    load: async () => {
      const dir = path.join(modules, 'ammojs-typed', 'ammo');
      return require(path.join(dir, 'ammo.wasm.js'))({ locateFile: (f) => path.join(dir, f) });
    },
  },
  jolt: {
    label: 'Jolt (jolt-physics 1.1.2)',
    files: ['jolt-physics/dist/jolt-physics.wasm.js', 'jolt-physics/dist/jolt-physics.wasm.wasm'],
    load: async () => {
      const dir = path.join(modules, 'jolt-physics', 'dist');
      const factory = (await import(path.join(dir, 'jolt-physics.wasm.js'))).default;
      return factory({ locateFile: (f) => path.join(dir, f) });
    },
  },
};

// A small fixed-seed generator, so that both engines get the same scene and the same shots.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The scene as plain numbers: both engines build from it and are driven by it.
function makeScene() {
  const rnd = random(7);
  const statics = [{ at: [0, -0.5, 1000], half: [20, 0.5, 1200] }]; // the ground
  for (let i = 0; i < LOAD.statics; ++i) {
    const z = 4 + i * 0.6;
    if (i % 4 < 2) statics.push({ at: [i % 2 ? 9 : -9, 1, z], half: [0.5, 1, 0.3] }); // walls
    else statics.push({ at: [(rnd() - 0.5) * 14, 0.25 + rnd() * 0.5, z], half: [0.3, 0.25 + rnd() * 0.5, 0.3] });
  }
  const gates = [];
  for (let i = 0; i < LOAD.gates; ++i) gates.push({ at: [0, 1, 15 + 15 * i], half: [3, 1, 0.25] });
  const members = [];
  for (let i = 0; i < LOAD.members; ++i)
    members.push([((i % 20) - 10) * 0.45, 0.6, -Math.floor(i / 20) * 0.45]);
  return { statics, gates, members, rnd };
}

function zombieSpawn(i, crowdZ) {
  return [(i % 15) - 7, 0.9, crowdZ + 20 + 1.3 * (Math.floor(i / 15) % 30)];
}

// What the game does between two steps, the same for both engines: carry the crowd, steer the
// zombies, fire and move the bullets. `world` is the engine's side of it.
class Run {
  constructor(world, scene, bullets) {
    this.world = world;
    this.scene = scene;
    this.bullets = bullets; // 'ray' or 'ccd'
    this.rnd = random(11);
    this.crowdZ = 0;
    this.frame = 0;
    this.hits = 0;
    this.touching = 0;
    this.triggerTouching = 0;
    this.shots = [];
    for (let i = 0; i < LOAD.bullets; ++i) this.shots.push({ age: i % BULLET_LIFE, at: [0, -50, 0], id: -1 });
    for (let i = 0; i < LOAD.bullets; ++i) this.fire(i);
  }

  fire(i) {
    const s = this.shots[i];
    const m = this.scene.members[Math.floor(this.rnd() * this.scene.members.length)];
    s.at = [m[0], 1, m[2] + this.crowdZ + 0.4];
    s.age = 0;
    if (this.bullets === 'ccd') this.world.launch(i, s.at, BULLET_SPEED);
  }

  frameWork() {
    ++this.frame;
    this.crowdZ += CROWD_SPEED * DT;
    const w = this.world;
    w.moveCrowd(this.crowdZ);
    for (let i = 0; i < LOAD.zombies; ++i) {
      const p = w.zombieAt(i);
      if (p[2] < this.crowdZ - 10) {
        w.placeZombie(i, zombieSpawn(i, this.crowdZ));
        continue;
      }
      const dx = -p[0], dz = this.crowdZ - p[2], len = Math.hypot(dx, dz);
      w.steerZombie(i, len > 1e-3 ? (dx / len) * ZOMBIE_SPEED : 0, len > 1e-3 ? (dz / len) * ZOMBIE_SPEED : 0);
    }
    for (let i = 0; i < LOAD.bullets; ++i) {
      const s = this.shots[i];
      if (this.bullets === 'ray') {
        const to = [s.at[0], s.at[1], s.at[2] + BULLET_SPEED * DT];
        if (w.ray(s.at, to)) {
          ++this.hits;
          this.fire(i);
          continue;
        }
        s.at = to;
      } else if (w.bulletStopped(i)) {
        ++this.hits;
        this.fire(i);
        continue;
      }
      if (++s.age >= BULLET_LIFE) this.fire(i);
    }
  }

  step() {
    this.world.step(DT);
    const [all, triggers] = this.world.touchingPairs();
    this.touching += all;
    this.triggerTouching += triggers;
  }
}

// ---- Bullet, as the game's bridge drives it -------------------------------------------------

function bulletWorld(A, scene, bullets, contacts = true) {
  const config = new A.btDefaultCollisionConfiguration();
  const dispatcher = new A.btCollisionDispatcher(config);
  const broadphase = new A.btDbvtBroadphase();
  const solver = new A.btSequentialImpulseConstraintSolver();
  const world = new A.btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config);
  const v = new A.btVector3(0, -9.81, 0), v2 = new A.btVector3(0, 0, 0);
  const q = new A.btQuaternion(0, 0, 0, 1), t = new A.btTransform();
  world.setGravity(v);
  const kinds = []; // by user index: 1 for a trigger
  const pose = (x, y, z) => {
    v.setValue(x, y, z);
    t.setIdentity();
    t.setOrigin(v);
    t.setRotation(q);
    return t;
  };
  const body = (shape, mass, at, flags, layer, trigger) => {
    const inertia = new A.btVector3(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    const info = new A.btRigidBodyConstructionInfo(mass, null, shape, inertia);
    const b = new A.btRigidBody(info);
    A.destroy(info);
    A.destroy(inertia);
    b.setWorldTransform(pose(...at));
    b.setInterpolationWorldTransform(pose(...at));
    b.setCollisionFlags(b.getCollisionFlags() | flags | (trigger ? 4 : 0));
    b.setUserIndex(kinds.length);
    kinds.push(trigger ? 1 : 0);
    return b;
  };
  const box = (half) => {
    v2.setValue(...half);
    const s = new A.btBoxShape(v2);
    const smallest = Math.min(...half);
    if (smallest < 2 * 0.04) s.setMargin(smallest * 0.5);
    return s;
  };
  const addObject = (b, layer, sleeping) => {
    b.setActivationState(sleeping ? 2 : 4);
    world.addCollisionObject(b, 1 << layer, maskOf(layer));
  };
  const addBody = (b, layer) => {
    b.setActivationState(4);
    world.addRigidBody(b, 1 << layer, maskOf(layer));
  };
  for (const s of scene.statics) addObject(body(box(s.half), 0, s.at, 1, L.STATIC, false), L.STATIC, true);
  for (const g of scene.gates) addObject(body(box(g.half), 0, g.at, 1, L.TRIGGER, true), L.TRIGGER, true);
  const volume = body(box([4, 1, 3]), 0, [0, 1, 0], 2, L.TRIGGER, true);
  addBody(volume, L.TRIGGER);
  const members = scene.members.map((m) => {
    const b = body(new A.btCapsuleShape(0.2, 0.8), 0, m, 2, L.CHAR, false);
    addBody(b, L.CHAR);
    return b;
  });
  const zombies = [];
  for (let i = 0; i < LOAD.zombies; ++i) {
    const b = body(new A.btCapsuleShape(0.35, 1.1), 70, zombieSpawn(i, 0), 0, L.ENEMY, false);
    addBody(b, L.ENEMY);
    b.setFlags(b.getFlags() | 1); // no world gravity
    v.setValue(0, 0, 0);
    b.setGravity(v);
    b.setAngularFactor(v);
    zombies.push(b);
  }
  const shots = [];
  if (bullets === 'ccd')
    for (let i = 0; i < LOAD.bullets; ++i) {
      const b = body(new A.btSphereShape(0.1), 0.05, [0, -50, 0], 0, L.BULLET, false);
      addBody(b, L.BULLET);
      b.setFlags(b.getFlags() | 1);
      v.setValue(0, 0, 0);
      b.setGravity(v);
      b.setCcdMotionThreshold(0.05);
      b.setCcdSweptSphereRadius(0.08);
      shots.push(b);
    }
  const from = new A.btVector3(0, 0, 0), to = new A.btVector3(0, 0, 0);
  const rayResult = new A.ClosestRayResultCallback(from, to);
  return {
    moveCrowd(z) {
      volume.setWorldTransform(pose(0, 1, z));
      for (let i = 0; i < members.length; ++i) {
        const m = scene.members[i];
        members[i].setWorldTransform(pose(m[0], m[1], m[2] + z));
      }
    },
    zombieAt(i) {
      const o = zombies[i].getWorldTransform().getOrigin();
      return [o.x(), o.y(), o.z()];
    },
    placeZombie(i, at) {
      zombies[i].setWorldTransform(pose(...at));
      v.setValue(0, 0, 0);
      zombies[i].setLinearVelocity(v);
    },
    steerZombie(i, vx, vz) {
      v.setValue(vx, 0, vz);
      zombies[i].setLinearVelocity(v);
    },
    ray(a, b) {
      from.setValue(a[0], a[1], a[2]);
      to.setValue(b[0], b[1], b[2]);
      rayResult.set_m_rayFromWorld(from);
      rayResult.set_m_rayToWorld(to);
      rayResult.set_m_closestHitFraction(1);
      rayResult.set_m_collisionObject(null);
      rayResult.set_m_collisionFilterGroup(1 << L.BULLET);
      rayResult.set_m_collisionFilterMask(maskOf(L.BULLET));
      world.rayTest(from, to, rayResult);
      return rayResult.hasHit();
    },
    launch(i, at, speed) {
      const b = shots[i];
      b.setWorldTransform(pose(...at));
      b.setInterpolationWorldTransform(pose(...at));
      v.setValue(0, 0, speed);
      b.setLinearVelocity(v);
    },
    bulletStopped(i) {
      return shots[i].getLinearVelocity().z() < 0.9 * BULLET_SPEED;
    },
    step(dt) {
      world.stepSimulation(dt, 0, dt);
    },
    touchingPairs() {
      let all = 0, triggers = 0;
      if (!contacts) return [0, 0];
      const n = dispatcher.getNumManifolds();
      for (let i = 0; i < n; ++i) {
        const m = dispatcher.getManifoldByIndexInternal(i);
        let touching = false;
        for (let j = 0; j < m.getNumContacts(); ++j) if (m.getContactPoint(j).getDistance() <= 0) touching = true;
        if (!touching) continue;
        ++all;
        const a = A.castObject(m.getBody0(), A.btCollisionObject).getUserIndex();
        const b = A.castObject(m.getBody1(), A.btCollisionObject).getUserIndex();
        if (kinds[a] || kinds[b]) ++triggers;
      }
      return [all, triggers];
    },
    drop() { // a ball dropped from 10 onto the ground, for the behaviour figures
      const b = body(new A.btSphereShape(0.5), 1, [30, 10, 0], 0, L.ENEMY, false);
      world.addRigidBody(b, 1 << L.ENEMY, 1 << L.STATIC);
      b.setActivationState(4);
      return () => b.getWorldTransform().getOrigin().y();
    },
  };
}

// ---- Jolt, driven the same way --------------------------------------------------------------

function joltWorld(J, scene, bullets, contacts = true) {
  const pairs = new J.ObjectLayerPairFilterTable(LAYERS);
  for (const [a, b] of MEETS) pairs.EnableCollision(a, b);
  const bpi = new J.BroadPhaseLayerInterfaceTable(LAYERS, 2);
  for (let l = 0; l < LAYERS; ++l) bpi.MapObjectToBroadPhaseLayer(l, new J.BroadPhaseLayer(l === L.STATIC ? 0 : 1));
  const settings = new J.JoltSettings();
  settings.mMaxBodies = 8192;
  settings.mMaxBodyPairs = 65536;
  settings.mMaxContactConstraints = 16384;
  settings.mObjectLayerPairFilter = pairs;
  settings.mBroadPhaseLayerInterface = bpi;
  settings.mObjectVsBroadPhaseLayerFilter = new J.ObjectVsBroadPhaseLayerFilterTable(bpi, 2, pairs, LAYERS);
  const jolt = new J.JoltInterface(settings);
  J.destroy(settings);
  const system = jolt.GetPhysicsSystem();
  const bi = system.GetBodyInterface();
  const v = new J.Vec3(0, 0, 0), zero = new J.Vec3(0, 0, 0), r = new J.RVec3(0, 0, 0);
  const q = new J.Quat(0, 0, 0, 1);
  system.SetGravity(new J.Vec3(0, -9.81, 0));
  const sensors = new Set(); // body indices
  const make = (shape, at, motion, layer, opts = {}) => {
    r.Set(...at);
    const s = new J.BodyCreationSettings(shape, r, q, motion, layer);
    if (opts.sensor) {
      s.mIsSensor = true;
      s.mCollideKinematicVsNonDynamic = true;
    }
    if (motion === J.EMotionType_Kinematic) s.mCollideKinematicVsNonDynamic = true;
    if (opts.mass) {
      s.mOverrideMassProperties = J.EOverrideMassProperties_CalculateInertia;
      s.mMassPropertiesOverride.mMass = opts.mass;
    }
    if (opts.noGravity) s.mGravityFactor = 0;
    if (opts.translationOnly)
      s.mAllowedDOFs = J.EAllowedDOFs_TranslationX | J.EAllowedDOFs_TranslationY | J.EAllowedDOFs_TranslationZ;
    if (opts.ccd) s.mMotionQuality = J.EMotionQuality_LinearCast;
    s.mAllowSleeping = false; // as Bullet's bodies here: DISABLE_DEACTIVATION
    s.mFriction = 0.5; // Bullet's defaults
    s.mRestitution = 0;
    s.mLinearDamping = 0;
    s.mAngularDamping = 0;
    const made = bi.CreateAndAddBody(s, motion === J.EMotionType_Static ? J.EActivation_DontActivate : J.EActivation_Activate);
    const id = new J.BodyID(made.GetIndexAndSequenceNumber()); // the returned one is reused
    J.destroy(s);
    if (opts.sensor) sensors.add(id.GetIndex());
    return id;
  };
  const box = (half) => {
    v.Set(...half);
    return new J.BoxShape(v, Math.min(0.05, 0.5 * Math.min(...half)));
  };
  for (const s of scene.statics) make(box(s.half), s.at, J.EMotionType_Static, L.STATIC);
  for (const g of scene.gates) make(box(g.half), g.at, J.EMotionType_Static, L.TRIGGER, { sensor: true });
  const volume = make(box([4, 1, 3]), [0, 1, 0], J.EMotionType_Kinematic, L.TRIGGER, { sensor: true });
  // Jolt's capsule takes the half height of its cylinder, Bullet's the whole height.
  const members = scene.members.map((m) => make(new J.CapsuleShape(0.4, 0.2), m, J.EMotionType_Kinematic, L.CHAR));
  const zombies = [];
  for (let i = 0; i < LOAD.zombies; ++i)
    zombies.push(make(new J.CapsuleShape(0.55, 0.35), zombieSpawn(i, 0), J.EMotionType_Dynamic, L.ENEMY,
      { mass: 70, noGravity: true, translationOnly: true }));
  const shots = [];
  if (bullets === 'ccd')
    for (let i = 0; i < LOAD.bullets; ++i)
      shots.push(make(new J.SphereShape(0.1), [0, -50, 0], J.EMotionType_Dynamic, L.BULLET,
        { mass: 0.05, noGravity: true, ccd: true }));

  // Contacts come through a listener: added and persisted ones are those touching this step.
  let all = 0, triggers = 0;
  const listener = new J.ContactListenerJS();
  const count = (b1, b2) => {
    ++all;
    const a = J.wrapPointer(b1, J.Body), b = J.wrapPointer(b2, J.Body);
    if (a.IsSensor() || b.IsSensor()) ++triggers;
  };
  listener.OnContactValidate = () => J.ValidateResult_AcceptAllContactsForThisBodyPair;
  listener.OnContactAdded = count;
  listener.OnContactPersisted = count;
  listener.OnContactRemoved = () => {};
  if (contacts) system.SetContactListener(listener);

  const ray = new J.RRayCast(), raySettings = new J.RayCastSettings();
  const hit = new J.CastRayClosestHitCollisionCollector();
  const bpFilter = new J.DefaultBroadPhaseLayerFilter(jolt.GetObjectVsBroadPhaseLayerFilter(), L.BULLET);
  const layerFilter = new J.DefaultObjectLayerFilter(jolt.GetObjectLayerPairFilter(), L.BULLET);
  const bodyFilter = new J.BodyFilter(), shapeFilter = new J.ShapeFilter();
  const query = system.GetNarrowPhaseQuery();
  system.OptimizeBroadPhase();
  return {
    moveCrowd(z) {
      r.Set(0, 1, z);
      bi.MoveKinematic(volume, r, q, DT);
      for (let i = 0; i < members.length; ++i) {
        const m = scene.members[i];
        r.Set(m[0], m[1], m[2] + z);
        bi.MoveKinematic(members[i], r, q, DT);
      }
    },
    zombieAt(i) {
      const p = bi.GetPosition(zombies[i]);
      return [p.GetX(), p.GetY(), p.GetZ()];
    },
    placeZombie(i, at) {
      r.Set(...at);
      bi.SetPositionRotationAndVelocity(zombies[i], r, q, zero, zero);
    },
    steerZombie(i, vx, vz) {
      v.Set(vx, 0, vz);
      bi.SetLinearVelocity(zombies[i], v);
    },
    ray(a, b) {
      ray.mOrigin.Set(a[0], a[1], a[2]);
      ray.mDirection.Set(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
      hit.Reset();
      query.CastRay(ray, raySettings, hit, bpFilter, layerFilter, bodyFilter, shapeFilter);
      return hit.HadHit();
    },
    launch(i, at, speed) {
      r.Set(...at);
      v.Set(0, 0, speed);
      bi.SetPositionRotationAndVelocity(shots[i], r, q, v, zero);
    },
    bulletStopped(i) {
      return bi.GetLinearVelocity(shots[i]).GetZ() < 0.9 * BULLET_SPEED;
    },
    step(dt) {
      all = 0;
      triggers = 0;
      jolt.Step(dt, 1);
    },
    touchingPairs() {
      return [all, triggers];
    },
    drop() {
      const id = make(new J.SphereShape(0.5), [30, 10, 0], J.EMotionType_Dynamic, L.ENEMY, { mass: 1 });
      return () => bi.GetPosition(id).GetY();
    },
  };
}

// ---- Measuring -------------------------------------------------------------------------------

function quantile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// `contacts`: whether the touching pairs come back each step (the game's collision events need
// them; without, the figure is the engine's own step).
function measure(engine, lib, bullets, steps, contacts = true) {
  const scene = makeScene();
  const world = (engine === 'bullet' ? bulletWorld : joltWorld)(lib, scene, bullets, contacts);
  const run = new Run(world, scene, bullets);
  const frames = [], solver = [];
  for (let i = 0; i < WARMUP + steps; ++i) {
    const t0 = performance.now();
    run.frameWork();
    const t1 = performance.now();
    run.step();
    const t2 = performance.now();
    if (i >= WARMUP) {
      frames.push(t2 - t0);
      solver.push(t2 - t1);
    }
    if (i === WARMUP - 1) run.hits = run.touching = run.triggerTouching = 0;
  }
  frames.sort((a, b) => a - b);
  solver.sort((a, b) => a - b);
  let zx = 0, zAhead = 0;
  for (let i = 0; i < LOAD.zombies; ++i) {
    const p = world.zombieAt(i);
    zx += Math.abs(p[0]);
    zAhead += p[2] - run.crowdZ;
  }
  return {
    frame: { median: quantile(frames, 0.5), p95: quantile(frames, 0.95) },
    step: { median: quantile(solver, 0.5), p95: quantile(solver, 0.95) },
    hitsPerStep: run.hits / steps,
    touchingPerStep: run.touching / steps,
    triggerTouchingPerStep: run.triggerTouching / steps,
    zombieMeanAbsX: zx / LOAD.zombies,
    zombieMeanAhead: zAhead / LOAD.zombies,
  };
}

function dropTest(engine, lib) {
  const world = (engine === 'bullet' ? bulletWorld : joltWorld)(lib, { statics: [{ at: [30, -0.5, 0], half: [5, 0.5, 5] }], gates: [], members: [] }, 'ray');
  const height = world.drop();
  const heights = [];
  for (let i = 1; i <= 300; ++i) {
    world.step(DT);
    if (i === 60 || i === 300) heights.push(height());
  }
  return { after1s: heights[0], rest: heights[1] };
}

function sizes(engine) {
  let raw = 0, gz = 0;
  for (const f of ENGINES[engine].files) {
    const data = fs.readFileSync(path.join(modules, f));
    raw += data.length;
    gz += zlib.gzipSync(data, { level: 6 }).length; // as build-web/serve.py sends it
  }
  return { raw, gzip: gz };
}

// A fresh node for each start-up: the time to read, compile and instantiate the module.
function startups(engine, runs) {
  const times = [];
  for (let i = 0; i < runs; ++i)
    times.push(Number(execFileSync(process.execPath, [__filename, '--startup', engine], { encoding: 'utf8' }).trim()));
  times.sort((a, b) => a - b);
  return { median: quantile(times, 0.5), min: times[0], max: times[times.length - 1] };
}

const KINDS = { rays: ['ray', true], ccd: ['ccd', true], raysQuiet: ['ray', false] };

// One measurement in a fresh node, so that no engine inherits the other's heap or compiled code.
function child(args) {
  return execFileSync(process.execPath, [__filename, ...args], { encoding: 'utf8', maxBuffer: 1 << 24 });
}

// Per case, the median over rounds of each round's median and p95: the machine is shared, and
// the rounds alternate the engines so that a busy minute falls on both.
function combine(results) {
  const mid = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const of = (part, q) => mid(results.map((r) => r[part][q]));
  return {
    ...results[0],
    frame: { median: of('frame', 'median'), p95: of('frame', 'p95') },
    step: { median: of('step', 'median'), p95: of('step', 'p95') },
    rounds: results.map((r) => ({ frame: r.frame, step: r.step })),
  };
}

async function main() {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
  };
  if (args[0] === '--startup') {
    const t0 = performance.now();
    await ENGINES[args[1]].load();
    process.stdout.write(`${performance.now() - t0}\n`);
    return;
  }
  if (args[0] === '--measure') {
    const [engine, kind, steps] = args.slice(1);
    const lib = await ENGINES[engine].load();
    const result = kind === 'drop' ? dropTest(engine, lib) : measure(engine, lib, KINDS[kind][0], Number(steps), KINDS[kind][1]);
    process.stdout.write(JSON.stringify(result));
    return;
  }
  const steps = Number(opt('--steps', 1200));
  const runs = Number(opt('--startups', 5));
  const rounds = Number(opt('--rounds', 3));
  if (!(steps > 0) || !(runs > 0) || !(rounds > 0))
    throw new Error('physics-bench: --steps, --startups and --rounds take a count above 0');
  const out = { load: LOAD, dt: DT, steps, rounds, engines: {} };
  const names = Object.keys(ENGINES);
  const results = {};
  for (const engine of names) results[engine] = { rays: [], ccd: [], raysQuiet: [] };
  for (let round = 0; round < rounds; ++round)
    for (const kind of Object.keys(KINDS))
      for (const engine of round % 2 ? names.slice().reverse() : names)
        results[engine][kind].push(JSON.parse(child(['--measure', engine, kind, String(steps)])));
  for (const engine of names) {
    out.engines[engine] = {
      label: ENGINES[engine].label,
      size: sizes(engine),
      startup: startups(engine, runs),
      drop: JSON.parse(child(['--measure', engine, 'drop', '0'])),
    };
    for (const kind of Object.keys(KINDS)) out.engines[engine][kind] = combine(results[engine][kind]);
  }
  const ms = (x) => x.toFixed(3).padStart(7);
  const kb = (x) => `${Math.round(x / 1000).toLocaleString("en")} KB`; // as docs/performance.md counts
  console.log(`physics-bench: ${LOAD.members} kinematic members, ${LOAD.zombies} dynamic zombies, ` +
    `${LOAD.statics + 1} static boxes, ${LOAD.gates + 1} triggers, ${LOAD.bullets} bullets at ${BULLET_SPEED}/s, ` +
    `step 1/60 s, ${steps} steps after ${WARMUP}; median over ${rounds} rounds`);
  for (const [name, e] of Object.entries(out.engines)) {
    console.log(`\n${e.label}: ${kb(e.size.raw)} (${kb(e.size.gzip)} gzip), start-up ` +
      `${e.startup.median.toFixed(0)} ms (${e.startup.min.toFixed(0)}-${e.startup.max.toFixed(0)})`);
    for (const kind of ['rays', 'ccd', 'raysQuiet']) {
      const r = e[kind];
      console.log(`  ${kind.padEnd(9)} frame median ${ms(r.frame.median)} ms  p95 ${ms(r.frame.p95)} ms | ` +
        `solver step median ${ms(r.step.median)} ms  p95 ${ms(r.step.p95)} ms | ` +
        `hits/step ${r.hitsPerStep.toFixed(2)}  touching/step ${r.touchingPerStep.toFixed(1)} ` +
        `(triggers ${r.triggerTouchingPerStep.toFixed(1)})  zombies |x| ${r.zombieMeanAbsX.toFixed(2)} ` +
        `ahead ${r.zombieMeanAhead.toFixed(2)}`);
    }
    console.log(`  ball dropped from 10: ${e.drop.after1s.toFixed(3)} after 1 s, rests at ${e.drop.rest.toFixed(3)} (${name})`);
  }
  const json = opt('--json');
  if (json) fs.writeFileSync(json, JSON.stringify(out, null, 1));
}

main().catch((e) => {
  console.error(`physics-bench: ${e && e.stack ? e.stack : e}`);
  process.exit(1);
});
