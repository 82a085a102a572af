#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

// One analytics module started by Analysis.
class IAnalysis {
 public:
  virtual ~IAnalysis() = default;
  virtual void Init() = 0;
};

// Starts the analytics modules other than GAWrapper (which starts itself).
class Analysis : public engine::Component {
 public:
  static inline engine::Ptr<Analysis> Instance;
  std::vector<std::unique_ptr<IAnalysis>> list;

  void Init();

 protected:
  void Awake() override;
  void Start() override { Init(); }
};

// Starts the social network's SDK and reports an app activation to it.
class FBWrapper : public IAnalysis {
 public:
  void Init() override;

 private:
  static void FB_InitCallback();
  static void FB_OnHideUnity(bool isGameShown);
};
