// A linked GLES 3.0 shader program, built from two `#version 300 es` sources, with
// cached uniform locations.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace Render
{
    class GlProgram
    {
    public:
        // Compile or link errors are logged with the program's name; the program is then
        // invalid and Use() draws nothing useful.
        GlProgram(std::string name, const char* vertexSource, const char* fragmentSource);
        ~GlProgram();
        GlProgram(const GlProgram&) = delete;
        GlProgram& operator=(const GlProgram&) = delete;

        [[nodiscard]] bool Valid() const { return _program != 0; }
        void Use() const;

        void Set(const char* uniform, int value);
        void Set(const char* uniform, float value);
        void Set(const char* uniform, const glm::vec3& value);
        void Set(const char* uniform, const glm::vec4& value);
        void Set(const char* uniform, const glm::mat4& value);

    private:
        GLint Location(const char* uniform);

        std::string _name;
        GLuint _program = 0;
        std::unordered_map<std::string, GLint> _locations;
    };
}
