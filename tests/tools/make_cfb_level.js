#!/usr/bin/env node
// Writes level files with the npm package cfb, an implementation of compound files independent of
// libgsf, and serializes the "Contents" stream here from the file layout alone.
//
// Usage: node make_cfb_level.js OUT plain|embedded|large|empty|nocontents
//   plain       version 16 level, no embedded objects, stream named "contents" (lower case)
//   embedded    the same level with two embedded objects: count, records and two storages
//   large       the same level with one storage holding a stream of 9 MiB, so that the
//               allocation table needs more sectors than the header lists
//   empty       a "Contents" stream of zero bytes
//   nocontents  no "Contents" stream at all
// cfb sorts sibling names case-sensitively: every pair of siblings here differs in length or in
// a character that is not a letter, so the order does not depend on case.
'use strict';
const fs = require('fs');
const CFB = require('cfb');

const DOCUMENT_CLSID = '413c2d6f7e8b594a9d125e4c7a0b93f6';

function levelRecords() {
    const ints = [];
    const rec = (...v) => { while (v.length < 10) v.push(0); ints.push(...v); };
    rec(120, 340, 3, -4, 5, -6, 10, -7, 29, 0);  // particle: drag x 100 = 29
    rec(900, 700, 0, 0, 0, 0, 15, 0, 0, 0);      // goal
    for (let i = 0; i < 60; ++i) {
        if (i === 0) rec(50, 60, 0, 0, 0, 0, 5, 1000);
        else if (i === 7) rec(-5, 70, 0, 0, 0, 0, 7, -300);
        else if (i === 59) rec(999, 749, 0, 0, 0, 0, 3, 1);
        else rec(i, 2 * i, 0, 0, 0, 0, 0, 0);  // free slot with a stale position
    }
    for (let i = 0; i < 15; ++i) {
        if (i === 0) rec(400, 300, 0, 0, 0, 0, 50, 100, 0x00C0FFC0);
        else if (i === 5) rec(410, 310, 0, 0, 0, 0, 40, -200, 0x00FFA0A0);
        else if (i === 14) rec(10, 20, 0, 0, 0, 0, 30, 5, 0x00123456);
        else rec(3 * i, 4 * i, 0, 0, 0, 0, 0, 0, 0);
    }
    return ints;
}

function contents(count, records) {
    const ints = levelRecords();
    const buf = Buffer.alloc(4 + ints.length * 4 + 4);
    buf[0] = 0x0f; buf[1] = 16;
    ints.forEach((v, i) => buf.writeInt32LE(v | 0, 4 + 4 * i));
    buf.writeUInt32LE(count, 4 + ints.length * 4);
    return Buffer.concat([buf, records]);
}

function pattern(n, seed) {
    const b = Buffer.alloc(n);
    for (let i = 0; i < n; ++i) b[i] = (i * 31 + seed) & 0xff;
    return b;
}

function embeddedRecords() {
    const head = Buffer.concat([Buffer.from([0xff, 0xff, 0x00, 0x00, 0x0d, 0x00]),
                                Buffer.from('CZephCntrItem', 'latin1')]);
    return Buffer.concat([head, pattern(20, 1), Buffer.from([0x01, 0x80]), pattern(20, 2)]);
}

function main() {
    const [out, kind] = process.argv.slice(2);
    const cfb = CFB.utils.cfb_new({CLSID: DOCUMENT_CLSID});
    if (kind === 'plain') {
        CFB.utils.cfb_add(cfb, 'contents', contents(0, Buffer.alloc(0)));
    } else if (kind === 'embedded') {
        CFB.utils.cfb_add(cfb, 'Contents', contents(2, embeddedRecords()));
        CFB.utils.cfb_add(cfb, 'Embedding 1/\u0001Ole', pattern(20, 3));
        CFB.utils.cfb_add(cfb, 'Embedding 1/CONTENTS', pattern(5000, 4));  // beyond the mini stream
        CFB.utils.cfb_add(cfb, 'Embedding 1/\u0003ObjInfo', pattern(6, 5));
        CFB.utils.cfb_add(cfb, 'Embedding 2/CONTENTS', pattern(100, 6));
        CFB.utils.cfb_add(cfb, 'Embedding 2/Sub/Data', pattern(70, 7));
        CFB.find(cfb, 'Embedding 1').clsid = '0609020000000000c000000000000046';
        CFB.find(cfb, 'Embedding 2').clsid = '00112233445566778899aabbccddeeff';
    } else if (kind === 'large') {
        CFB.utils.cfb_add(cfb, 'Contents', contents(0, Buffer.alloc(0)));
        CFB.utils.cfb_add(cfb, 'Embedding 1/CONTENTS', pattern(9 << 20, 9));
    } else if (kind === 'empty') {
        CFB.utils.cfb_add(cfb, 'Contents', Buffer.alloc(0));
    } else if (kind === 'nocontents') {
        CFB.utils.cfb_add(cfb, 'Other', pattern(10, 8));
    } else {
        console.error('unknown kind: ' + kind);
        process.exit(2);
    }
    fs.writeFileSync(out, CFB.write(cfb, {type: 'buffer', fileType: 'cfb'}));
}

main();
