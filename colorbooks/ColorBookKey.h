#pragma once
// The key every colour book file of ours is scrambled with. It is a constant of the file format,
// not a secret: the program reads every book with it. Only its first 12 characters take effect.

constexpr char kColorBookKey[] = "kelvra:pigmenta/v1!";
static_assert(sizeof(kColorBookKey) == 20, "the book key is 19 characters long");
