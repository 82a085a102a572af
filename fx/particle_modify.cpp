/*
 * Takes each live renderer's material, recolours it and sets it back on that renderer.
 */
#include "fx/particle_modify.h"

void ParticleModify::SetColor(engine::Color c) {
  for (engine::ParticleSystemRenderer* psr : PsrColorNeedSets) {
    if (!psr) continue;
    engine::MaterialRef m = psr->material();
    if (!m) continue;
    m->color = c;
    psr->SetMaterial(m);
  }
}
