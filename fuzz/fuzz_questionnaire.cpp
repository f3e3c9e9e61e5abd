// The study questionnaire: its reader on any text. A refused file leaves no questions; a question
// is an attribute's text, so it never holds a zero byte. The nesting count of single-byte texts
// is checked against the library.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/Xml_Depth_Check.h"
#include "gui/Questionnaire_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_xml_depth(text, true);
    std::vector<std::string> questions = {"left over from an earlier file"};
    const bool read = imgui::parse_questionnaire("fragebogen_einfach.xml", text, questions);
    if (!read && !questions.empty())
        __builtin_trap();
    for (const std::string& q : questions)
        if (q.find('\0') != std::string::npos)
            __builtin_trap();
    return 0;
}
