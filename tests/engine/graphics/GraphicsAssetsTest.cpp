// Graphics types authored in templates and config assets: fields, shared materials, errors.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/TempFolder.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/scene/Scene.h"

namespace
{
    using Engine::LogLevel;
    using Engine::Testing::WriteFile;

    // Writes a small asset folder to disk and points a database at it, so each test goes the whole
    // way from JSON text to live components.
    class GraphicsAssetsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // WriteFile doesn't create folders, so these have to exist before the first asset is
            // written.
            std::filesystem::create_directories(_folder.Path() / "configs/materials");
            std::filesystem::create_directories(_folder.Path() / "templates");
            // A shared material with a shader, a main colour and one extra colour and float. The
            // extras are looked up by these exact names in the tests.
            WriteFile(_folder.Path() / "configs/materials/roof.json", R"({
                "type": "Material", "shader": "unlit", "mainColor": "#ff0000",
                "colors": [{"name": "_RimColor", "value": [0, 0, 1, 1]}],
                "floats": [{"name": "_ConeLenght", "value": 2.5}]})");
            // House and door name the same material file, but only the door adds a colour of its
            // own. "Box" is written with a capital on purpose: it must find the same mesh as
            // "box".
            WriteFile(_folder.Path() / "templates/house.json", R"({
                "name": "House",
                "components": [
                    {"type": "MeshRenderer", "mesh": "Box", "material": "configs/materials/roof.json", "castShadow": true}
                ],
                "children": [
                    {"name": "Door", "components": [
                        {"type": "MeshRenderer", "mesh": "cylinder", "material": "configs/materials/roof.json", "color": "#00ff00"}]},
                    {"name": "Eye", "components": [
                        {"type": "Camera", "fieldOfView": 40, "farClip": 90, "taggedMain": true},
                        {"type": "DirectionalLight", "intensity": 0.5}]}
                ]})");
            _assets.SetRoot(_folder.Path().string());
            // Makes names such as MeshRenderer and Material known to the database; the templates
            // refer to their components by these names.
            Engine::RegisterGraphicsTypes(_assets.Types());
        }

        // Members are destroyed in reverse order: first the scene with its objects, then the
        // database, and the folder last.
        Engine::Testing::TempFolder _folder;
        Engine::AssetDatabase _assets;
        Engine::Scene _scene{"GraphicsAssetsTest"};
    };

    TEST_F(GraphicsAssetsTest, TemplatesAuthorRenderersCamerasAndLightsWithSharedMaterials)
    {
        // Catches whatever loading logs, so a field that is reported as wrong fails the test even
        // when the objects look right.
        Engine::ScopedLogCapture log;
        const auto tpl = _assets.LoadTemplate("templates/house.json");
        auto first = _assets.Instantiate(tpl, _scene);
        auto second = _assets.Instantiate(tpl, _scene);
        ASSERT_TRUE(first && second);
        // The message is read only when the check fails, that is, when there is a first record to
        // read.
        EXPECT_TRUE(log.Records().empty()) << log.Records().front().Message;

        const auto* house = first->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(house, nullptr);
        // Compares pointers: the renderer must use the shared mesh itself, not an equal copy.
        EXPECT_EQ(house->GetMesh(), Engine::Primitives::Shared("box"));
        EXPECT_TRUE(house->CastShadow);
        const auto& roof = house->SharedMaterial();
        ASSERT_NE(roof, nullptr);
        // Both houses must hold the very same material object, so it is loaded once and shared
        // between instances.
        EXPECT_EQ(roof, second->GetComponent<Engine::MeshRenderer>()->SharedMaterial());
        // The JSON has no name field; the name comes from the file, roof.json.
        EXPECT_EQ(roof->Name(), "roof");
        EXPECT_EQ(roof->Shader(), Engine::MaterialShader::Unlit);
        EXPECT_EQ(roof->MainColor(), Engine::Colors::Red);
        EXPECT_EQ(roof->GetColor("_RimColor"), Engine::Colors::Blue);
        EXPECT_FLOAT_EQ(roof->GetFloat("_ConeLenght"), 2.5f);

        const auto* door = first->GetTransform().Find("Door")->Owner().GetComponent<Engine::MeshRenderer>();
        // A colour in the template gives the renderer its own copy of the material. The copy turns
        // green but keeps the unlit shader, while the shared roof was found still red above.
        ASSERT_TRUE(door->HasMaterialInstance());
        EXPECT_EQ(door->CurrentMaterial()->MainColor(), Engine::Colors::Green);
        EXPECT_EQ(door->CurrentMaterial()->Shader(), Engine::MaterialShader::Unlit);
        // The house casts a shadow but the door doesn't say so, and it must not take the setting
        // over from its parent.
        EXPECT_FALSE(door->CastShadow);

        const auto& eye = first->GetTransform().Find("Eye")->Owner();
        ASSERT_NE(eye.GetComponent<Engine::Camera>(), nullptr);
        EXPECT_FLOAT_EQ(eye.GetComponent<Engine::Camera>()->FieldOfView, 40.0f);
        EXPECT_FLOAT_EQ(eye.GetComponent<Engine::Camera>()->FarClip, 90.0f);
        // The second house has a tagged camera too; the one created first wins.
        EXPECT_EQ(Engine::Camera::Main(), eye.GetComponent<Engine::Camera>());
        EXPECT_FLOAT_EQ(eye.GetComponent<Engine::DirectionalLight>()->Intensity, 0.5f);
    }

    TEST_F(GraphicsAssetsTest, AClonedRendererKeepsItsMeshMaterialAndOwnTint)
    {
        auto house = _assets.Instantiate(_assets.LoadTemplate("templates/house.json"), _scene);
        ASSERT_TRUE(house);
        // Clones a live object instead of instantiating the template again, so the state has to be
        // copied from the components themselves.
        auto copy = _assets.Clone(*house);
        ASSERT_TRUE(copy);
        const auto* door = copy->GetTransform().Find("Door")->Owner().GetComponent<Engine::MeshRenderer>();
        EXPECT_EQ(door->GetMesh(), Engine::Primitives::Shared("cylinder"));
        // The clone refers to the same shared material as the source house, and its green tint
        // sits on top as a copy of its own.
        EXPECT_EQ(door->SharedMaterial(), house->GetComponent<Engine::MeshRenderer>()->SharedMaterial());
        ASSERT_TRUE(door->HasMaterialInstance());
        EXPECT_EQ(door->CurrentMaterial()->MainColor(), Engine::Colors::Green);
        // The house never had a tint, so cloning must not give it a material of its own.
        EXPECT_FALSE(copy->GetComponent<Engine::MeshRenderer>()->HasMaterialInstance());
    }

    TEST_F(GraphicsAssetsTest, UnknownMeshesAndShadersAreLoggedWithWhereTheyCameFrom)
    {
        // Two mistakes in two files: a material with an unknown shader, and a template that uses
        // it together with an unknown mesh.
        WriteFile(_folder.Path() / "configs/materials/odd.json", R"({"type": "Material", "shader": "toon"})");
        WriteFile(_folder.Path() / "templates/odd.json", R"({"name": "Odd", "components": [
            {"type": "MeshRenderer", "mesh": "teapot", "material": "configs/materials/odd.json"}]})");
        Engine::ScopedLogCapture log;
        auto odd = _assets.Instantiate(_assets.LoadTemplate("templates/odd.json"), _scene);
        // Neither mistake stops the object from being built; both are only logged.
        ASSERT_TRUE(odd);
        // The message gives the file, the path of the field inside the JSON and the bad value. The
        // mesh error below names the component and its object instead of a file.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "configs/materials/odd.json: /shader: unknown shader 'toon'"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "MeshRenderer on 'Odd': /mesh: unknown primitive 'teapot'"));
        const auto* renderer = odd->GetComponent<Engine::MeshRenderer>();
        // An unknown mesh leaves the renderer without one, whereas an unknown shader falls back to
        // Lit and the material is still attached.
        EXPECT_EQ(renderer->GetMesh(), nullptr);
        EXPECT_EQ(renderer->SharedMaterial()->Shader(), Engine::MaterialShader::Lit);
    }
}
