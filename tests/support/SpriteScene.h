#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "app/SpriteControllerManager.h"
#include "assets/ResourceManager.h"
#include "platform/Platform.h"
#include "render/Bitmap_16bit.h"
#include "render/Sprite.h"
#include "render/SpriteSystem.h"
#include "tests/support/RecordingOS.h"

// The managers sprites live with, made in the application's order over a
// recording OS, and a cleared 64 x 48 target to draw into. Sprites a test
// makes must be gone before TearDown.
class SpriteScene : public ::testing::Test {
public:
    // An opaque frame of one colour.
    static Bitmap* Solid(int width, int height, uint16_t color)
    {
        Bitmap* frame = new Bitmap_16bit(width, height);
        frame->Fill(color, 255);
        return frame;
    }

    // The frames become the sprite's strip, owned by the ResourceManager.
    static void Give(Sprite& sprite, std::initializer_list<Bitmap*> frames)
    {
        BitmapStrip* strip = new BitmapStrip;
        for (Bitmap* frame : frames) {
            strip->Add(frame);
        }
        sprite.SetBitmap(BitmapStripRef(strip));
    }

protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        spriteSystem = std::make_unique<SpriteSystem>();
        controllers = std::make_unique<SpriteControllerManager>();
        resources = std::make_unique<ResourceManager>();
        target.Clear();
    }
    void TearDown() override
    {
        resources.reset();
        controllers.reset();
        spriteSystem.reset();
        Platform::Shutdown();
    }

    uint16_t At(int x, int y) { return target.GetPixelColor(x, y, Transformation_None); }

    // The top-left drawn pixel (first in row order), or (-1, -1) when the
    // target is still clear.
    void FirstDrawn(int& x, int& y)
    {
        for (y = 0; y < target.GetHeight(Transformation_None); ++y) {
            for (x = 0; x < target.GetWidth(Transformation_None); ++x) {
                if (At(x, y) != 0) {
                    return;
                }
            }
        }
        x = y = -1;
    }

    RecordingOS* os = nullptr;
    std::unique_ptr<SpriteSystem> spriteSystem;
    std::unique_ptr<SpriteControllerManager> controllers;
    std::unique_ptr<ResourceManager> resources;
    Bitmap_16bit target{64, 48};
};
