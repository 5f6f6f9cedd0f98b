#pragma once
// One colour as read from a colour book file: its name and the members "lab" and "rgb".

#include <string>

struct ColorBookEntry
{
    std::string code; // UTF-8
    struct
    {
        double l = 0, a = 0, b = 0;
    } lab;
    struct
    {
        double r = 0, g = 0, b = 0;
    } rgb;
};
