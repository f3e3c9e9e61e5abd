#pragma once
// Test helpers for log texts: counting lines and checking their order.

#include <string>
#include <vector>

#include <gtest/gtest.h>

// How often the part occurs in the text (not overlapping).
inline size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Whether the lines occur in the log in this order.
inline ::testing::AssertionResult in_order(const std::string& log, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = log.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing or out of order: \"" << line << "\" in\n" << log;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}
