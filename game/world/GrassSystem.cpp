/*
 * Gives one colour to all the renderers bound in Reflect; the entries must not be null, and an
 * empty list changes nothing.
 */
#include "game/world/GrassSystem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GrassSystem);

void GrassSystem::Reflect(Reflector& r) { r.Required("_grassSpriteRenderers", _grassSpriteRenderers); }

void GrassSystem::SetGrassColor(const Color& newGrassColor) {
    for (SpriteRenderer* tuft : _grassSpriteRenderers) tuft->SetColor(newGrassColor);
}

}  // namespace salto
