// The letter in the settings screen's avatar circle.
import type { User } from '../../core/shapes';

/**
 * The first letter of the name, upper-cased, ignoring blanks before it; the e-mail address's
 * first letter for a blank name; empty when both are blank (the circle then shows a glyph).
 */
export function avatarInitial(user: Pick<User, 'full_name' | 'email'>): string {
  const source = (user.full_name ?? '').trim() || (user.email ?? '').trim();
  // By code point, so a letter outside the basic plane is not cut in half.
  const [first = ''] = source;
  return first.toLocaleUpperCase('en-US');
}
