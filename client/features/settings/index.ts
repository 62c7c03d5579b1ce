// The settings screen, for the route table.
export { SettingsScreen } from './SettingsScreen';
