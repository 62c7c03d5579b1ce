// The two button looks shared by the account screens: the gold gradient and the quiet outline.
const disabledLook = 'disabled:cursor-not-allowed disabled:opacity-50';

export const goldGradientButton = `rounded-lg bg-linear-to-r from-primary to-light-gold text-black transition hover:shadow-lg hover:shadow-primary/20 ${disabledLook}`;

export const outlineButton = `rounded-lg border border-white/10 text-white/60 transition hover:border-white/20 ${disabledLook}`;
