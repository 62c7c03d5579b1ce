// The account screens the route table shows: sign-in, onboarding and the connection of tools.
export { ConnectionScreen } from './ConnectionScreen';
export { LoginScreen } from './LoginScreen';
export { OnboardingScreen } from './OnboardingScreen';
