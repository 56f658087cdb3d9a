#pragma once

class Device3D;

// The 3-D device of the backend this program is built with, on the OS
// service's window, width x height when windowed; null without an OS service
// of that backend. The bootstrap never makes one: a program that draws in
// 3-D does, after PlatformSetup, and hands it to the registry
// (Platform::SetPlatform_3D), which deletes it at the end.
Device3D* PlatformCreate3D(int width, int height);
