#include "app/BackBuffer.h"

#include "platform/Platform.h"
#include "platform/Platform_Screen.h"
#include "render/Bitmap_16bit.h"

BackBuffer::BackBuffer(int width, int height)
    : bitmap(new Bitmap_16bit(width, height))
{
    bitmap->Clear();
}

BackBuffer::~BackBuffer()
{
    delete bitmap;
}

void BackBuffer::Present(uint16_t modulateColor)
{
    if (Platform_Screen* screen = Platform::GetPlatform_Screen())
        screen->Present(
            bitmap->GetColorData(), bitmap->GetHPitch(), bitmap->GetVPitch(), modulateColor, backgroundColor);
}
