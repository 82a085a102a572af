#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/physics/physics2d.h"
#include "rope/pin.h"

namespace engine {
class Collider2D;
class EdgeCollider2D;
class LineRenderer;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine
class Obstacle;
class PipeMeshGenerator;
class RopeHole;

// One winding of a rope around one pin. Angles are degrees, counter-clockwise positive;
// EndAngle is not wrapped, so several turns read beyond +-180.
class PinRoll {
 public:
  explicit PinRoll(::Pin* pin) : Pin(pin) {}

  engine::Ptr<::Pin> Pin;
  engine::Vec2 StartTangent;  // where the rope first touched the pin's circle
  engine::Vec2 EndTangent;    // where it now leaves the circle toward the knob
  float StartAngle = 0;       // from (0, 1) to StartTangent - centre, fixed at creation
  float EndAngle = 0;         // StartAngle plus every signed step since
  bool clockwise = false;     // wrap sense, fixed at creation; picks the tangent side
  engine::Vec2 lastTangDir;   // knob minus EndTangent at the last update

  float Swept() const { return EndAngle - StartAngle; }
};

// One rope. Its own object is the knob; every frame the knob eases toward MovePoint and the
// path from StartPos through the windings to the knob is rebuilt, drawn by the tube and
// copied into the edge collider other ropes test against.
class Rope3D : public engine::Component {
 public:
  // Designer values, set when the board is built.
  engine::Ptr<engine::EdgeCollider2D> RopeCollider2D;  // on a child of the hole's object
  engine::Ptr<RopeHole> StartHole;
  engine::Ptr<PipeMeshGenerator> Pipe;
  engine::Ptr<engine::MeshRenderer> Knob;
  float Radius = 0.05f;  // wall probe of the dragged knob; every move resets it to 0.05
  engine::Ptr<engine::Transform> MovePoint;  // drag target
  engine::Ptr<engine::Transform> StartPos;   // where the path begins
  engine::Ptr<engine::LineRenderer> Line;    // receives the path; kept switched off
  engine::Vec2 InitOffset{0, 0};
  float MoveSpeed = 1;  // knob speed toward the drag target, units per second
  // The rectangle the dragged knob's centre is kept in (the builder gives the board's ground
  // less the knob's radius); unbounded by default.
  engine::Vec2 KnobAreaMin{-engine::kMaxFloat, -engine::kMaxFloat};
  engine::Vec2 KnobAreaMax{engine::kMaxFloat, engine::kMaxFloat};

  // Run-time state.
  std::vector<engine::Ptr<Rope3D>> CrossRopes;  // ropes this rope's runs ran into
  std::vector<PinRoll> PinRolls;                // windings from the hole toward the knob
  bool IsCrossOtherRope = false;

  bool IsComplete() const { return isComplete_; }
  // The knob has come to its drag target: nothing of its route is left to travel.
  bool KnobSettled() const;
  // Winds no pin of another hole (it need not wind all of its own yet).
  bool IsVaild() const;
  bool HasObstacle() const { return !m_Obstacles.empty(); }

  // Pointer operations of the gameplay controller. `Move` takes the finger's movement on the
  // ground since the last step; the knob is carried toward where the finger now is, as far
  // as walls and pins let it, sliding along what it meets.
  void StartMove();
  void Move(engine::Vec2 delta);
  // A drag cut short (the game paused under the finger): the knob stops where it is and its
  // target comes back to it, so nothing of the drag is left to travel.
  void StopMove();
  void OnEnterSocket(engine::Vec3 worldPos);

  // The pin probe: hits on "Wall" along the last straight run, nearest the knob first.
  const std::vector<engine::RaycastHit2D>& RaycastCheck();

  void UpdateColor();
  void SetRopeInvaildColor();
  void SetRopeNormalColor();

  // Read-only views for dumps and tools.
  // The path of the last rebuild in world space, as phase B left it (the line renderer's
  // copy in m_tmp is in its own space).
  const std::vector<engine::Vec3>& Path() const { return path_; }
  engine::Color RopeColor() const;  // current tube colour
  engine::Color KnobColor() const;  // current knob colour
  engine::Color NormalRopeColor() const { return m_ropeColor; }
  engine::Color NormalKnobColor() const { return m_knobColor; }
  const std::vector<engine::Ptr<Obstacle>>& Obstacles() const { return m_Obstacles; }
  float SocketDistance() const;
  bool CheckComplete() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  friend struct RopeTestAccess;
  static constexpr int kHitBufferSize = 32;
  static constexpr float kSocketRadius = 0.7f;
  // A knob that trails its target by more than this much travel speeds up to close the gap
  // in this time, however fast the finger went.
  static constexpr float kCatchUpTime = 0.08f;
  // The longest knob movement one pin probe answers for: less than the narrowest pin's
  // winding circle, so a fast knob cannot carry its last run over a pin between two probes.
  static constexpr float kWindStep = 0.05f;
  // How far a knob stopped by a wall or pin is kept off it, so the next sweep starts clear.
  static constexpr float kContactGap = 2e-3f;
  // Contacts one drag step may meet and slide along.
  static constexpr int kMaxContacts = 8;

  engine::Vec2 SweepTarget(engine::Vec2 from, engine::Vec2 goal, float z, bool* met);
  engine::Vec2 ClampToKnobArea(engine::Vec2 p) const;
  void FollowTrail(float distance);
  float TrailLength() const;
  void UpdateVisual(engine::Vec2 worldPos, bool complete);
  engine::Vec2 GetLastPos() const;
  void WindPhase(engine::Vec2 worldPos);
  void BuildPath();
  void HandOver(bool complete);
  void OnRollPin(::Pin* pin);
  void OnUnRollPin(::Pin* pin);
  void SetupColor();
  void CheckObstacles();
  void CheckObstaclesWithRay(size_t run, engine::Vec2 start, engine::Vec2 end,
                             uint64_t obstaclesVersion,
                             std::array<engine::RaycastHit2D, kHitBufferSize>& hits);
  void UpdateSocket();
  bool OwnsPin(const ::Pin* pin) const;

  std::vector<engine::Vec3> m_tmp;
  int m_wallLayerMask = 0;
  int m_ObstacleLayerMask = 0;
  int m_ropeLayerMask = 0;
  int wallLayer_ = -1;
  std::vector<engine::Collider2D*> m_ObstacleHits;  // valid only during one check
  // Each straight run's obstacle hits as last cast, with where the run lay and the obstacle
  // layer's version then.
  struct ObstacleRun {
    engine::Vec2 start{kNaN, kNaN}, end{kNaN, kNaN};
    uint64_t version = 0;
    std::vector<engine::Collider2D*> hits;
  };
  static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  std::vector<ObstacleRun> obstacleRuns_;
  bool crossBefore_ = false;  // IsCrossOtherRope before the stage-wide crossing pass
  std::vector<engine::Ptr<Obstacle>> m_Obstacles;
  std::vector<engine::RaycastHit2D> m_hits;
  std::vector<engine::RaycastHit2D> probe_;  // raw probe buffer, grown only when full
  std::vector<engine::Vec3> path_;           // m_tmp before the hand-over, for dumps
  std::vector<engine::Vec3> tubePoints_;     // kept so a steady rebuild allocates nothing
  std::vector<engine::Vec2> colliderPoints_;
  std::shared_ptr<engine::Material> knobMat_;
  std::shared_ptr<engine::Material> pipeMat_;
  engine::Color m_ropeColor;
  engine::Color m_knobColor;
  engine::Vec3 m_lastKnobPos;
  // The drag: where the finger would put the knob, and the corners of the swept route from
  // the knob to MovePoint (the knob follows the route, so it never cuts across a pin the
  // target slid round). placedTarget_ tells a MovePoint moved by other code.
  engine::Vec2 finger_;
  std::vector<engine::Vec3> trail_;
  engine::Vec3 placedTarget_;
  float chaseSpeed_ = 0;
  bool m_isChangeColorBySocket = false;
  bool isComplete_ = false;
  // Dropped home with its tail into the socket; cleared by the next accepted move.
  bool seated_ = false;
};
