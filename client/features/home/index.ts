// The home dashboard, for the route table.
export { HomeScreen } from './HomeScreen';
