import { describe, expect, it } from 'vitest';
import { byteSize } from './byteSize';

describe('byteSize', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '1.5 KB'],
    [13_002_342, '12.4 MB'],
    [100 * 1024 * 1024, '100 MB'],
    [100 * 1024 * 1024 + 300_000, '100 MB'],
    [3 * 1024 ** 3, '3 GB'],
  ])('%d bytes read %j', (bytes, text) => {
    expect(byteSize(bytes)).toBe(text);
  });
});
