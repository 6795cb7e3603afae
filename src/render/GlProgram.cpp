// Shader compilation and uniform upload.
#include "render/GlProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace Render
{
    namespace
    {
        // Builds a GL program from vertex and fragment source and sets its uniforms by name. The
        // constructor compiles both stages here, links them if both succeeded and then drops the
        // shader objects; a failure is logged and leaves the program at 0. The Set overloads find
        // their location through a cache and write to whichever program is in use, so Use has to
        // come before them. A GL context must be current from construction to destruction.
        GLuint Compile(const std::string& name, GLenum stage, const char* source)
        {
            const GLuint shader = glCreateShader(stage);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = GL_FALSE;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (ok == GL_TRUE)
                return shader;
            GLint length = 0;
            glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
            // The extra byte keeps the buffer non-empty and terminated even when the reported
            // length is 0.
            std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
            glGetShaderInfoLog(shader, length, nullptr, log.data());
            Engine::Log::Error("Render: shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                               ") does not compile: " + log.data());
            glDeleteShader(shader);
            return 0;
        }
    }

    GlProgram::GlProgram(std::string name, const char* vertexSource, const char* fragmentSource)
        : _name(std::move(name))
    {
        // Both stages are compiled before either is checked, so errors in both reach the log in
        // one go.
        const GLuint vs = Compile(_name, GL_VERTEX_SHADER, vertexSource);
        const GLuint fs = Compile(_name, GL_FRAGMENT_SHADER, fragmentSource);
        if (vs && fs)
        {
            _program = glCreateProgram();
            glAttachShader(_program, vs);
            glAttachShader(_program, fs);
            glLinkProgram(_program);
            GLint ok = GL_FALSE;
            glGetProgramiv(_program, GL_LINK_STATUS, &ok);
            if (ok != GL_TRUE)
            {
                char log[1024] = {};
                glGetProgramInfoLog(_program, sizeof log, nullptr, log);
                Engine::Log::Error("Render: shader '" + _name + "' does not link: " + log);
                glDeleteProgram(_program);
                _program = 0;
            }
        }
        // A shader still attached to a program is only marked for deletion and goes when the
        // program does, so the linked program keeps working.
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
    }

    GlProgram::~GlProgram()
    {
        if (_program)
            glDeleteProgram(_program);
    }

    void GlProgram::Use() const
    {
        glUseProgram(_program);
    }

    GLint GlProgram::Location(const char* uniform)
    {
        auto it = _locations.find(uniform);
        // A name the program does not have is cached as -1, which the glUniform calls ignore, so
        // it too is looked up just once.
        if (it == _locations.end())
            it = _locations.emplace(uniform, _program ? glGetUniformLocation(_program, uniform) : -1).first;
        return it->second;
    }

    void GlProgram::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
    void GlProgram::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
    void GlProgram::Set(const char* uniform, const glm::vec3& value) { glUniform3fv(Location(uniform), 1, glm::value_ptr(value)); }
    void GlProgram::Set(const char* uniform, const glm::vec4& value) { glUniform4fv(Location(uniform), 1, glm::value_ptr(value)); }
    void GlProgram::Set(const char* uniform, const glm::mat4& value)
    {
        // No transpose is asked for, since glm stores matrices column by column as GL expects.
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
    }
}
