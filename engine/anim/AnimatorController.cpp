/*
 * Builds a state machine from a JSON tree and answers lookups by name on the result. FromJson runs
 * the readers in a fixed order, parameters, states, then transitions, because a transition stores
 * indices that are resolved against the two earlier lists. A faulty list entry is reported on its
 * node and skipped, so the rest still loads; only an empty state list makes the load fail.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/json/JsonNode.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const JsonNode& root,
                                                                 const std::string& fallbackName,
                                                                 std::shared_ptr<const Skeleton> skeleton,
                                                                 ClipTable clips) {
  auto c = std::make_shared<AnimatorController>();
  c->name_ = root.String("name", fallbackName);
  // A null skeleton becomes an empty one, so skeleton() can dereference its pointer without a
  // check.
  c->skeleton_ = skeleton ? std::move(skeleton) : std::make_shared<Skeleton>();
  // Must be in place before ReadStates, which resolves clip names through FindClip.
  c->clips_ = std::move(clips);
  if (root.Has("parameters")) c->ReadParameters(root.Array("parameters"));
  c->ReadStates(root.Array("states"));
  // The entry index defaults to 0, which needs at least one state to point at.
  if (c->states_.empty()) {
    root["states"].Fail("at least one state");
    return nullptr;
  }
  if (root.Has("entry")) {
    std::string entry = root.String("entry");
    int e = c->FindState(entry);
    if (e < 0)
      root["entry"].Fail("a state of this controller (starting in \"" + c->states_[0].name + "\")");
    // An unknown entry name falls back to state 0, the same start as when the key is absent.
    c->entry_ = e < 0 ? 0 : e;
  }
  if (root.Has("transitions")) c->ReadTransitions(root.Array("transitions"));
  return c;
}

void AnimatorController::ReadParameters(const JsonNode& list) {
  for (const JsonNode& p : list.Items()) {
    if (!p.IsObject()) {
      p.Fail("a parameter object");
      continue;
    }
    AnimatorParameter param;
    param.name = p.String("name");
    // The words stand in the order of AnimatorParameterType, since the index is cast to it below:
    // "bool" gives 1, which is Bool.
    int type = p.OneOf("type", {"trigger", "bool", "float"});
    if (param.name.empty() || type < 0) continue;
    // The first definition of a name wins; FindParameter stops at the first match and could not
    // reach a second.
    if (FindParameter(param.name) >= 0) {
      p["name"].Fail("a parameter name not used before");
      continue;
    }
    param.type = static_cast<AnimatorParameterType>(type);
    if (param.type == AnimatorParameterType::Bool) param.defaultBool = p.Bool("default", false);
    if (param.type == AnimatorParameterType::Float) param.defaultFloat = p.Float("default", 0.0f);
    parameters_.push_back(std::move(param));
  }
}

void AnimatorController::ReadStates(const JsonNode& list) {
  for (const JsonNode& s : list.Items()) {
    if (!s.IsObject()) {
      s.Fail("a state object");
      continue;
    }
    AnimatorState state;
    state.name = s.String("name");
    if (state.name.empty()) continue;
    if (FindState(state.name) >= 0) {
      s["name"].Fail("a state name not used before");
      continue;
    }
    state.clipName = s.String("clip");
    if (!state.clipName.empty()) {
      // An unknown clip leaves the pointer null but keeps the state, so transitions that name it
      // still resolve.
      state.clip = FindClip(state.clipName);
      if (!state.clip) s["clip"].Fail("a loaded clip (the state holds the bind pose)");
    }
    state.speed = s.Float("speed", 0.0f, 100.0f, 1.0f);
    // Left unset when the key is absent, which lets the clip's own flag decide.
    if (s.Has("loop")) state.loop = s.Bool("loop");
    states_.push_back(std::move(state));
  }
}

// The parameter's type decides which mode words are accepted. An empty result makes
// ReadTransitions drop the whole transition, not just this condition.
std::optional<AnimatorCondition> AnimatorController::ReadCondition(const JsonNode& c) const {
  if (!c.IsObject()) {
    c.Fail("a condition object");
    return std::nullopt;
  }
  std::string name = c.String("parameter");
  if (name.empty()) return std::nullopt;
  int p = FindParameter(name);
  if (p < 0) {
    c["parameter"].Fail("a parameter of this controller");
    return std::nullopt;
  }
  AnimatorCondition cond;
  cond.parameter = p;
  switch (parameters_[static_cast<std::size_t>(p)].type) {
    case AnimatorParameterType::Trigger:
      if (c.OneOf("mode", {"trigger"}) < 0) return std::nullopt;
      cond.mode = AnimatorConditionMode::If;
      break;
    case AnimatorParameterType::Bool: {
      int m = c.OneOf("mode", {"true", "false"});
      if (m < 0) return std::nullopt;
      cond.mode = m == 0 ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
      break;
    }
    case AnimatorParameterType::Float: {
      int m = c.OneOf("mode", {"greater", "less"});
      // A float test needs a numeric value: {"mode": "less", "value": 0.5} becomes Less with
      // threshold 0.5, while the same without a value is refused.
      if (m < 0 || !c["value"].IsNumber()) {
        if (m >= 0) c.Float("value");  // reports it
        return std::nullopt;
      }
      cond.mode = m == 0 ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
      cond.threshold = c.Float("value");
      break;
    }
  }
  return cond;
}

// Faults in the names and conditions are gathered in ok instead of stopping at the first, so one
// load can report several for the same transition.
void AnimatorController::ReadTransitions(const JsonNode& list) {
  for (const JsonNode& t : list.Items()) {
    if (!t.IsObject()) {
      t.Fail("a transition object");
      continue;
    }
    AnimatorTransition tr;
    std::string from = t.String("from");
    std::string to = t.String("to");
    if (from.empty() || to.empty()) continue;
    bool ok = true;
    // FindState returns -1 on a miss, the same number as kAnyState, so only ok keeps a misspelt
    // source from turning into an Any-state transition.
    if (from == "Any") {
      tr.from = AnimatorTransition::kAnyState;
    } else if ((tr.from = FindState(from)) < 0) {
      t["from"].Fail("a state of this controller or \"Any\"");
      ok = false;
    }
    if ((tr.to = FindState(to)) < 0) {
      t["to"].Fail("a state of this controller");
      ok = false;
    }
    if (t.Has("conditions")) {
      for (const JsonNode& c : t.Array("conditions").Items()) {
        auto cond = ReadCondition(c);
        if (cond) tr.conditions.push_back(*cond);
        else ok = false;  // a condition that cannot be tested must not fire the transition
      }
    }
    tr.hasExitTime = t.Bool("hasExitTime", false);
    // May exceed 1 because normalised time keeps growing while a state loops: 2.5 is halfway
    // through the third pass.
    tr.exitTime = t.Float("exitTime", 0.0f, 1000.0f, 1.0f);
    tr.duration = t.Float("duration", 0.0f, 60.0f, 0.1f);
    tr.offset = t.Float("offset", 0.0f, 1.0f, 0.0f);
    tr.canTransitionToSelf = t.Bool("canTransitionToSelf", false);
    // Testing ok first avoids a second, misleading report when the list is empty only because its
    // conditions were rejected.
    if (ok && tr.conditions.empty() && !tr.hasExitTime) {
      t.Fail("conditions or an exit time (it would fire every frame)");
      ok = false;
    }
    if (ok) transitions_.push_back(std::move(tr));
  }
}

// Transitions and the entry keep the returned index, so states_ must not be reordered or shortened
// once they are read.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The table's transparent comparison lets a string_view be looked up without building a string.
std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace engine
