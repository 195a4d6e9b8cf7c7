// Reads the PNG screenshots that the browsers take: 8-bit RGB or RGBA, not
// interlaced, which is what every engine here writes.
'use strict';

const zlib = require('node:zlib');

function decode(buffer) {
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    for (let at = 8; at < buffer.length; ) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString('latin1', at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8, 13);
            if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) {
                throw new Error(`unexpected PNG: depth ${depth}, colour ${colour}, interlace ${interlace}`);
            }
            channels = colour === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const a = x >= channels ? pixels[y * stride + x - channels] : 0;
            const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            let value = line[x];
            if (filter === 1) {
                value += a;
            } else if (filter === 2) {
                value += b;
            } else if (filter === 3) {
                value += (a + b) >> 1;
            } else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a);
                const pb = Math.abs(p - b);
                const pc = Math.abs(p - c);
                value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            pixels[y * stride + x] = value & 0xff;
        }
    }
    // Each pixel as one number, 0xRRGGBB.
    const at = (x, y) => {
        const i = y * stride + x * channels;
        return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    };
    return { width, height, at };
}

// The smallest rectangle, inside `rect` ({x, y, width, height}), holding every
// pixel in which two images differ, in some channel by at least `least`; null
// when none does.
function inkBetween(one, other, rect, least = 1) {
    let left = Infinity;
    let top = Infinity;
    let right = -Infinity;
    let bottom = -Infinity;
    const x0 = Math.max(0, Math.floor(rect.x));
    const y0 = Math.max(0, Math.floor(rect.y));
    const x1 = Math.min(one.width, Math.ceil(rect.x + rect.width));
    const y1 = Math.min(one.height, Math.ceil(rect.y + rect.height));
    for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
            const [p, q] = [one.at(x, y), other.at(x, y)];
            if (p !== q && [16, 8, 0].some((shift) => Math.abs(((p >> shift) & 0xff) - ((q >> shift) & 0xff)) >= least)) {
                left = Math.min(left, x);
                right = Math.max(right, x + 1);
                top = Math.min(top, y);
                bottom = Math.max(bottom, y + 1);
            }
        }
    }
    return right < 0 ? null : { x: left, y: top, width: right - left, height: bottom - top };
}

module.exports = { decode, inkBetween };
