import { describe, expect, it } from 'vitest';
import { avatarInitial } from './avatarInitial';

describe('avatarInitial', () => {
  it.each([
    ['Ada Lovelace', 'ada@example.test', 'A'],
    ['ada', 'x@example.test', 'A'],
    ['  \tgrace Hopper', 'x@example.test', 'G'],
    ['   ', 'kim@example.test', 'K'],
    ['', '', ''],
    ['élodie', 'x@example.test', 'É'],
    ['𝒜lex', 'x@example.test', '𝒜'],
  ])('name %j, e-mail %j shows %j', (full_name, email, initial) => {
    expect(avatarInitial({ full_name, email })).toBe(initial);
  });
});
