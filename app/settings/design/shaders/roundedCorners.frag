#version 440
// Draws the layer it is given with its corners cut round: the coverage of a rounded rectangle of
// the item's size, antialiased over one pixel. A plain clip is square.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 box;     // the item's size
    float radius; // its corners' radius, in the same units
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec2 half_ = box * 0.5;
    vec2 q = abs(qt_TexCoord0 * box - half_) - (half_ - vec2(radius));
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float coverage = clamp(0.5 - outside, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * (coverage * qt_Opacity);
}
