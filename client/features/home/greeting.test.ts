import { expect, it } from 'vitest';
import type { User } from '../../core/shapes';
import { firstName, greetingAt } from './greeting';

it.each([
  [0, 'Good morning'],
  [11, 'Good morning'],
  [12, 'Good afternoon'],
  [17, 'Good afternoon'],
  [18, 'Good evening'],
  [23, 'Good evening'],
])('at %i o’clock says %s', (hour, greeting) => {
  expect(greetingAt(hour)).toBe(greeting);
});

it.each([
  ['Ada Lovelace', 'Ada'],
  ['Cher', 'Cher'],
  ['', 'there'],
  [' Ada', 'there'],
  [undefined, 'there'],
])('greets %j as %s', (full_name, name) => {
  const user = full_name === undefined ? null : ({ full_name } as User);
  expect(firstName(user)).toBe(name);
});
