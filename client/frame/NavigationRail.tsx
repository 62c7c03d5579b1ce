// The navigation: a side rail from the medium width up, a bottom bar with a raised assistant entry below it.
import { useLocation, useNavigate } from 'react-router';
import { Icon } from '../ui/Icon';
import {
  ASSISTANT_ALT,
  ASSISTANT_IMAGE,
  barEntries,
  isActive,
  railEntries,
  settingsEntry,
  type NavEntry,
} from './navEntries';

// A fixed picture, the same for every user: it is not the signed-in user's photo.
const AVATAR_IMAGE = '/avatar-portrait.svg';

export function NavigationRail() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  return (
    <>
      <SideRail pathname={pathname} onGo={navigate} />
      <BottomBar pathname={pathname} onGo={navigate} />
    </>
  );
}

type NavProps = { pathname: string; onGo: (path: string) => void };

function ActiveDot() {
  return <span className="absolute -top-0.5 -right-0.5 size-1.5 rounded-full bg-gold shadow-gold-glow lg:size-2" />;
}

function SideRail({ pathname, onGo }: NavProps) {
  return (
    <nav
      aria-label="Side navigation"
      className="hidden h-full w-16 shrink-0 flex-col items-center border-r border-white/5 bg-dark-bg py-6 md:flex lg:w-20 lg:py-8"
    >
      <img
        src="/logo_wexly.png"
        alt="Wexly Logo"
        className="mb-8 size-9 object-contain transition-transform duration-150 hover:scale-110 lg:mb-10 lg:size-10"
      />
      <div className="flex flex-col items-center gap-6 lg:gap-8">
        {railEntries.map((entry) => (
          <RailButton key={entry.path} entry={entry} active={isActive(entry, pathname)} onGo={onGo} />
        ))}
      </div>
      <div className="mt-auto flex flex-col items-center gap-4 lg:gap-6">
        <RailButton entry={settingsEntry} active={isActive(settingsEntry, pathname)} onGo={onGo} plain />
        <img
          src={AVATAR_IMAGE}
          alt="Profile"
          className="size-7 cursor-pointer rounded-full object-cover ring-2 ring-white/10 transition hover:ring-gold/50 lg:size-8"
        />
      </div>
    </nav>
  );
}

type RailButtonProps = { entry: NavEntry; active: boolean; onGo: (path: string) => void; plain?: boolean };

function RailButton({ entry, active, onGo, plain = false }: RailButtonProps) {
  const hover = plain ? '' : 'hover:bg-white/5';
  return (
    <button
      type="button"
      aria-label={entry.icon ? entry.label : undefined}
      aria-current={active ? 'page' : undefined}
      onClick={() => onGo(entry.path)}
      className={`group relative flex size-9 items-center justify-center rounded-xl transition duration-150 active:scale-95 lg:size-10 ${hover}`}
    >
      {entry.icon ? (
        <Icon
          name={entry.icon}
          filled={active}
          className={`text-[20px]! transition duration-150 group-hover:scale-110 lg:text-[24px]! ${
            active ? 'text-gold' : 'text-muted group-hover:text-white'
          }`}
        />
      ) : (
        <img
          src={ASSISTANT_IMAGE}
          alt={ASSISTANT_ALT}
          className={`size-6 object-contain transition duration-150 group-hover:scale-110 group-hover:opacity-100 lg:size-7 ${
            active ? 'opacity-100' : 'opacity-60'
          }`}
        />
      )}
      {active && <ActiveDot />}
    </button>
  );
}

function BottomBar({ pathname, onGo }: NavProps) {
  return (
    <nav
      aria-label="Bottom navigation"
      className="fixed inset-x-0 bottom-0 z-50 flex border-t border-white/5 bg-dark-bg py-3 md:hidden"
    >
      {barEntries.map((entry) =>
        entry.icon ? (
          <BarButton key={entry.path} entry={entry} active={isActive(entry, pathname)} onGo={onGo} />
        ) : (
          <RaisedAssistant key={entry.path} entry={entry} active={isActive(entry, pathname)} onGo={onGo} />
        ),
      )}
    </nav>
  );
}

function BarButton({ entry, active, onGo }: RailButtonProps) {
  return (
    <button
      type="button"
      aria-current={active ? 'page' : undefined}
      onClick={() => onGo(entry.path)}
      className={`relative flex flex-1 flex-col items-center gap-0.5 rounded-lg transition duration-150 active:scale-95 ${
        active ? 'text-gold' : 'text-muted'
      }`}
    >
      {active && <span className="absolute -top-3 h-0.5 w-8 bg-gold shadow-gold-glow" />}
      <Icon name={entry.icon!} filled={active} />
      <span className="text-[10px] font-medium">{entry.label}</span>
    </button>
  );
}

function RaisedAssistant({ entry, active, onGo }: RailButtonProps) {
  return (
    <div className="relative flex flex-1 justify-center">
      <button
        type="button"
        aria-current={active ? 'page' : undefined}
        onClick={() => onGo(entry.path)}
        className={`absolute top-1/2 -mt-[34px] transition duration-300 ${
          active ? '-translate-y-8 scale-110' : '-translate-y-6'
        }`}
      >
        <span className="absolute inset-0 rounded-full bg-linear-to-t from-primary to-light-gold opacity-20 blur-md" />
        <span
          className={`relative flex rounded-full border-2 bg-dark-bg p-4 shadow-lg transition duration-300 ${
            active ? 'border-primary shadow-primary-glow-lg' : 'border-white/10'
          }`}
        >
          <img src={ASSISTANT_IMAGE} alt={ASSISTANT_ALT} className="size-8 object-contain" />
        </span>
      </button>
    </div>
  );
}
