// Compiles the readable pose source to the pose file (".va4") the engine reads: the joints a
// figure's poses move, and per numbered key one position for each joint.
//
// Source format (one statement per line; "#" or "//" starts a comment; blank lines are ignored;
// numbers are whole numbers from -32768 to 32767):
//   joint NAME        names a joint (an object of the scene, usually a joint dummy); joints are
//                     stored in the order named and all come before the first key
//   key ID            starts the key ID; keys are stored in the order written, so any order is
//                     fine (the engine finds keys by ID); two keys may not share an ID
//     NAME X Y Z      the joint NAME's position at this key; every key places every joint once,
//                     in any order
// Names compare ignoring case, as the engine looks them up; a joint name has 1 to 31 printable
// characters and is not "joint" or "key". A file holds at least one joint and one key, at most
// 32767 of each.
//
// Example:
//   joint DummyKnieLinks
//   joint DummyFussLinks
//   key 0
//     DummyKnieLinks -20 60 0
//     DummyFussLinks -20 10 0
//   key 1
//     DummyFussLinks -20 30 15
//     DummyKnieLinks -20 70 10
#pragma once

#include <string>

#include "tools/error_list.h"

CompileResult compilePoseSource(const std::string& source, const std::string& fileName);
