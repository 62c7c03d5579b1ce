import { describe, expect, it } from 'vitest';
import { attachmentName } from './fileNames';

describe('attachmentName', () => {
  it.each([
    ['attachment; filename="wexly-export-2026-03-05.zip"', 'wexly-export-2026-03-05.zip'],
    ['attachment; filename=plain.zip', 'plain.zip'],
    ['attachment; filename="a \\"b\\".zip"', 'a -b-.zip'],
    ['attachment; filename="fallback.zip"; filename*=UTF-8\'\'%C3%9Cber%20uns.zip', 'Über uns.zip'],
    ["attachment; filename*=utf-8'en'notes.zip", 'notes.zip'],
    // A name the header cannot spell correctly falls back to the plain form.
    ['attachment; filename*=UTF-8\'\'%E0%A4; filename="kept.zip"', 'kept.zip'],
    ['attachment; filename="../../etc/passwd"', 'passwd'],
    ["attachment; filename*=UTF-8''C%3A%5CUsers%5Cevil.zip", 'evil.zip'],
    ['attachment; filename=".hidden"', 'hidden'],
    ['attachment; filename="a\u0007b.zip"', 'a-b.zip'],
    ['attachment; filename=""', null],
    ['attachment; filename="../"', null],
    ['attachment', null],
    ['', null],
    [null, null],
  ])('%j names %j', (header, name) => {
    expect(attachmentName(header)).toBe(name);
  });
});
