// Converts the rich-text colour and bold tags of log messages to ANSI terminal escapes.
#pragma once

#include <string>

namespace Engine::RichText
{
    // With ansi false the tags are removed instead of translated.
    [[nodiscard]] std::string Render(const std::string& message, bool ansi);
}
