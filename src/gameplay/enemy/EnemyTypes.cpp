// Registration of the enemies' authored types under their class names.
#include "gameplay/enemy/EnemyTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "gameplay/enemy/AdditionalSpawnConfig.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/enemy/EnemyTemplate.h"
#include "gameplay/enemy/LevelWithAdditionalSpawnerTemplate.h"

namespace Modules::Vardok
{
    // Ties each authored type name to its C++ class, templates as components and configs as config
    // assets. The template names repeat the text returned by their TypeName(), so renaming one
    // means changing both places.
    void RegisterEnemyTypes(Engine::TypeRegistry& types)
    {
        types.RegisterComponent<Enemy::EntityTemplates::EnemyTemplate>("EnemyTemplate");
        types.RegisterComponent<Enemy::EntityTemplates::LevelWithAdditionalSpawnerTemplate>("LevelWithAdditionalSpawnerTemplate");
        types.RegisterConfig<Enemy::Data::EnemyConfig>("EnemyConfig");
        types.RegisterConfig<Enemy::Data::AdditionalSpawnConfig>("AdditionalSpawnConfig");
    }
}
