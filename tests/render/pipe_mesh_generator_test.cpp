#include "render/pipe_mesh_generator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/renderer.h"
#include "tests/support/log_capture.h"

using engine::Vec3;

// Counts heap allocations so a steady rebuild can be shown to make none. The replaced
// operators pair malloc with free, which GCC cannot see through once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// A rope's typical hand-over: anchor below the board, a few windings, knob in its socket.
const std::vector<Vec3> kRopePoints = {{0, 0, -1}, {0, 0, 0},    {1, 0.5f, 0}, {1.2f, 0.8f, 0},
                                       {2, 2, 0},  {2.5f, 2, 0}, {3, 1, 0},    {3, 1, -1}};

struct PipeScene : testing::Test {
  engine::World world;
  engine::GameObject* obj = engine::GameObject::Create("Tube");
  PipeMeshGenerator* pipe = obj->AddComponent<PipeMeshGenerator>();
  engine::MaterialRef material = std::make_shared<engine::Material>();
};

TEST_F(PipeScene, OneMeshOwnedHoweverOftenItRenders) {
  // A mesh the scene left on the holder is let go at the first render.
  auto* filter = obj->AddComponent<engine::MeshFilter>();
  auto sceneMesh = std::make_shared<engine::Mesh>();
  filter->sharedMesh = sceneMesh;
  std::weak_ptr<engine::Mesh> old = sceneMesh;
  sceneMesh.reset();

  pipe->pipeMaterial = material;
  pipe->points = kRopePoints;
  pipe->RenderPipe();
  engine::MeshRef first = filter->sharedMesh;
  ASSERT_TRUE(first);
  EXPECT_TRUE(old.expired());
  for (int i = 0; i < 5; ++i) {
    pipe->points = kRopePoints;
    pipe->RenderPipe();
    EXPECT_EQ(first, filter->sharedMesh);
  }
  EXPECT_EQ("UnityPlumber Pipe", first->name);
  EXPECT_EQ(first, pipe->pipeMesh());
  EXPECT_EQ(3, first.use_count());  // the holder, the generator and `first`
  EXPECT_EQ(1u, obj->GetComponents<engine::MeshFilter>().size());

  auto* renderer = obj->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer);
  ASSERT_EQ(1u, renderer->sharedMaterials.size());
  EXPECT_EQ(material, renderer->sharedMaterials[0]);
  EXPECT_EQ(1u, obj->GetComponents<engine::MeshRenderer>().size());
}

TEST_F(PipeScene, GeneratesOnStartOnlyWhenAsked) {
  pipe->points = {{0, 0, 0}, {2, 0, 0}};
  auto* other = engine::GameObject::Create("Other")->AddComponent<PipeMeshGenerator>();
  other->points = {{0, 0, 0}, {2, 0, 0}};
  other->generateOnStart = true;
  world.Step(1.0f / 60);
  EXPECT_EQ(nullptr, obj->GetComponent<engine::MeshFilter>());
  auto* filter = other->gameObject()->GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(filter);
  EXPECT_EQ(16u, filter->sharedMesh->vertices.size());
}

TEST_F(PipeScene, FewerThanTwoPointsIsALoggedErrorNotACrash) {
  testing_support::LogCapture log;
  pipe->points = {{1, 1, 0}};
  pipe->RenderPipe();
  EXPECT_EQ(std::vector<std::string>{"Cannot render a pipe with fewer than 2 points"},
            log.At(engine::LogLevel::Error));
  EXPECT_EQ(nullptr, obj->GetComponent<engine::MeshFilter>());

  // A later failure keeps the tube already shown.
  pipe->points = {{0, 0, 0}, {2, 0, 0}};
  pipe->RenderPipe();
  engine::MeshRef shown = obj->GetComponent<engine::MeshFilter>()->sharedMesh;
  pipe->points.clear();
  pipe->RenderPipe();
  EXPECT_EQ(shown, obj->GetComponent<engine::MeshFilter>()->sharedMesh);
  EXPECT_EQ(16u, shown->vertices.size());
}

TEST_F(PipeScene, SteadyRebuildMakesNoHeapAllocation) {
  struct Case {
    bool flat, twoSided;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    pipe->flatShading = c.flat;
    pipe->makeDoubleSided = c.twoSided;
    pipe->pipeMaterial = material;
    long fresh = g_allocations.load();
    pipe->points = kRopePoints;
    pipe->RenderPipe();
    if (!c.flat) {
      EXPECT_GT(g_allocations.load(), fresh);  // the counter sees the first build
    }
    for (int i = 0; i < 3; ++i) {  // warm-up: lists reach their working size
      pipe->points = kRopePoints;
      pipe->RenderPipe();
    }
    long before = g_allocations.load();
    for (int i = 0; i < 20; ++i) {
      pipe->points = kRopePoints;
      pipe->RenderPipe();
    }
    EXPECT_EQ(0, g_allocations.load() - before) << "flat " << c.flat;
    EXPECT_FALSE(pipe->pipeMesh()->vertices.empty());
  }
}

TEST_F(PipeScene, RandomPipeDrawsPointsInsideItsRange) {
  auto* random = obj->AddComponent<RandomPipe>();
  random->numberOfPoints = 6;
  random->range = 2;
  world.Step(1.0f / 60);
  // Random points are never collinear in practice, so all six remain.
  ASSERT_EQ(6u, pipe->points.size());
  for (Vec3 p : pipe->points) EXPECT_LE(p.Length(), 2.0f);
  ASSERT_TRUE(pipe->pipeMesh());
  EXPECT_FALSE(pipe->pipeMesh()->vertices.empty());
}

}  // namespace
