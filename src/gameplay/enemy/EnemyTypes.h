// Registration of the enemies' authored types (object templates and config assets).
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules::Vardok
{
    // EnemyTemplate, LevelWithAdditionalSpawnerTemplate; EnemyConfig, AdditionalSpawnConfig.
    void RegisterEnemyTypes(Engine::TypeRegistry& types);
}
